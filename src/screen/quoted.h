#pragma once
// A text from outside (a key name, a file name, an argument) as it may appear in a
// message: between quotes, with every byte that is not printable ASCII, the quote and the
// backslash written as \xHH, and cut after `most` bytes, so that no escape sequence
// reaches the terminal and no message grows without bound.
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

std::string quoted(std::string_view text,
                   std::size_t most = std::numeric_limits<std::size_t>::max());

// The cut most messages use.
constexpr std::size_t quoted_most = 60;
// The cut for the name of a file, which may be long.
constexpr std::size_t quoted_path_most = 1024;
