/*
 * Writes a Picture as a 16-colour palette PNG and reads a palette PNG back. In memory a pixel
 * takes one byte, and libpng packs and unpacks the smaller pixels of the file. libpng reports its
 * errors by jumping back to the setjmp of each function, where the structures are freed; the file
 * closes itself through File.
 */
#include "shot/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/screen.h"

namespace {
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

bool write_png(const std::string& path, const Picture& picture, std::string& error) {
  File file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // An error in any libpng call below continues here a second time, with setjmp returning
  // non-zero. info is also null when either structure could not be created.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write " + path + ": PNG encoding failed";
    return false;
  }
  png_init_io(png, file.get());
  // 4 bits a pixel: each pixel's value is its colour number in the 16-entry palette.
  png_set_IHDR(png, info, picture.width, picture.height, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colors[16];
  for (int i = 0; i < 16; ++i) {
    colors[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
  }
  // The palette has to be set before png_write_info, which writes it out ahead of the pixels.
  png_set_PLTE(png, info, colors, 16);
  png_write_info(png, info);
  // Rows come in with one byte a pixel and go out with two pixels a byte, so a row of 640 takes
  // 320 bytes before compression. Colour numbers must be below 16 to fit.
  png_set_packing(png);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.colors.data() + static_cast<std::size_t>(y) * picture.width);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may fail to reach the disk only now. Flushing here catches that, because
  // FileCloser ignores the result of fclose.
  if (std::fflush(file.get()) != 0 || std::ferror(file.get())) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::optional<Picture> read_png(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  Picture picture;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  // In other colour types the samples are not palette indexes, so they could not serve as colour
  // numbers.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_set_packing(png);
  // Makes the unpacking take effect on the row layout, so that each row read fills one byte a
  // pixel.
  png_read_update_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.colors.resize(static_cast<std::size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    png_read_row(png, picture.colors.data() + static_cast<std::size_t>(y) * picture.width,
                 nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}
