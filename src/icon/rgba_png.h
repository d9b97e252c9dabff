#pragma once
// Writing an RGBA picture as an 8-bit PNG file.
#include <string>

#include "icon_picture.h"

// On failure returns false and says why in error.
bool write_rgba_png(const std::string& path, const RgbaImage& image, std::string& error);
