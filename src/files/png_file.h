#pragma once
// Indexed-colour PNG files in the screen's 16-colour palette.
#include <optional>
#include <string>

#include "screen/picture.h"

// Writes the picture; on failure returns false and says why in error.
bool write_png(const std::string& path, const Picture& picture, std::string& error);
// Reads an indexed PNG back into colour numbers; nothing if it cannot.
std::optional<Picture> read_png(const std::string& path);
