#pragma once
// Indexed-colour PNG files in the screen's 16-colour palette.
#include <optional>
#include <string>

#include "screen/picture.h"

// How much work the compression gets: files are kept small; a picture sent to a terminal
// many times a second is made fast.
enum class PngSpeed { small, fast };

// Writes the picture; on failure returns false and says why in error.
bool write_png(const std::string& path, const Picture& picture, std::string& error);
// The PNG file of the picture in memory; false when libpng gave up.
bool encode_png(const Picture& picture, std::string& bytes, PngSpeed speed);
// Reads an indexed PNG back into colour numbers; nothing if it cannot.
std::optional<Picture> read_png(const std::string& path);
