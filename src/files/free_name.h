#pragma once
// A new file that must never replace another takes its name, or, where a file (or a
// link) has it, NAME-2.EXT, NAME-3.EXT and so on beside it.
#include <functional>
#include <string>

// NAME.EXT as NAME-number.EXT.
std::string numbered(const std::string& path, int number);

// Gives the new file the name path, or the next numbered one that no file has, and sets
// path to the name taken: 0, or the errno. take_name(name) gives it one name: 0, EEXIST
// where a file has it, or another errno.
int take_free_name(std::string& path, const std::function<int(const std::string&)>& take_name);

// The named file at `from` takes the name `to` unless a file has it (EEXIST): 0 or the
// errno. Where the filesystem cannot rename without replacing, a hard link does the same.
int rename_if_free(const std::string& from, const std::string& to);
