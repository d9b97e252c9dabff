#pragma once
// Indexed-colour PNG files in the screen's 16-colour palette (and, for a terminal's
// shrunk picture, 24-bit colour ones).
#include <cstdint>
#include <optional>
#include <string>

#include "files/picture_keys.h"
#include "screen/picture.h"

// The shape of a picture's pixels. The text mode's 640 x 400 fills the same 4:3 screen as
// 640 x 480 does, so its pixels are 1.2 times taller than wide: a pHYs chunk says so, and
// viewers that read it show the picture at 4:3.
enum class PixelShape { square, tall };

// Writes the picture, with the program's name and, where given, what it shows in words
// (a tEXt chunk "Description"), a re-plot's drawing options and the key script that
// makes it (see picture_keys.h); on failure returns false and says why in error.
bool write_png(const std::string& path, const Picture& picture, std::string& error,
               const PictureKeys& keys = std::nullopt, const std::string& description = "",
               const std::string& drawing = "");
// Writes it under a name no file has yet (see begin_replacing): path becomes the name taken.
bool write_new_png(std::string& path, const Picture& picture, PixelShape shape,
                   std::string& error, const PictureKeys& keys = std::nullopt,
                   const std::string& description = "");
// The file write_png writes, in memory (a page's download, say); false when encoding
// failed.
bool encode_png_file(const Picture& picture, const PictureKeys& keys, std::string& bytes,
                     const std::string& description = "", const std::string& drawing = "");
// How much work the compression gets: files are kept small; a picture sent to a terminal
// many times a second is made fast.
enum class PngSpeed { small, fast };
// The PNG file of the picture in memory; false when libpng gave up.
bool encode_png(const Picture& picture, std::string& bytes, PngSpeed speed);
// The PNG file of width x height pixels of 24-bit colour (3 bytes a pixel, row by row),
// made fast; false when libpng gave up.
bool encode_rgb_png(int width, int height, const std::uint8_t* rgb, std::string& bytes);
#ifdef __EMSCRIPTEN__
// The PNG file of a size x size picture of 8-bit red, green, blue and alpha (4 bytes a
// pixel, row by row): the page's icons, made at build time.
bool encode_rgba_png(int size, const std::uint8_t* rgba, std::string& bytes);
#endif
// Reads an indexed PNG back into colour numbers; nothing if it cannot.
std::optional<Picture> read_png(const std::string& path);
