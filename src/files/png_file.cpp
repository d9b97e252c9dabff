#include "files/png_file.h"

#include <png.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "screen/screen.h"
#include "screen/quoted.h"
#include "files/replaced_file.h"

namespace {
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng's own writer says only "Write Error"; this one keeps the cause.
void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<ReplacedFile*>(png_get_io_ptr(png));
  if (!write_bytes_to(*out, data, length)) png_error(png, "write error");
}

void flush_bytes(png_structp png) {
  auto* out = static_cast<ReplacedFile*>(png_get_io_ptr(png));
  if (std::fflush(out->file) != 0) {
    out->write_error = errno;
    png_error(png, "write error");
  }
}

// libpng's errors come back as the cause of the failed write; its own messages on stderr
// would only repeat them without the cause.
[[noreturn]] void give_up(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void ignore_warning(png_structp, png_const_charp) {}

// Appends what libpng writes to a string in memory.
void append_bytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void flush_nothing(png_structp) {}

png_text plain_text(const char* keyword, const char* text, std::size_t length) {
  png_text chunk{};
  chunk.compression = PNG_TEXT_COMPRESSION_NONE;
  chunk.key = const_cast<char*>(keyword);
  chunk.text = const_cast<char*>(text);
  chunk.text_length = length;
  return chunk;
}

// The program's name, the description, a re-plot's drawing options and the keys where
// known, before the pixels (a file's, not a terminal's picture).
void set_texts(png_structp png, png_infop info, const PictureTexts* texts) {
  png_text chunks[4] = {};
  int count = 0;
  chunks[count++] = plain_text(software_keyword, software_name(), std::strlen(software_name()));
  const std::string& description = texts->description;
  if (!description.empty()) {
    chunks[count++] = plain_text(description_keyword, description.c_str(), description.size());
  }
  const std::string& drawing = texts->drawing;
  if (!drawing.empty()) chunks[count++] = plain_text(drawing_keyword, drawing.c_str(), drawing.size());
  const PictureKeys& keys = texts->keys;
  if (keys.has_value()) {
    png_text& chunk = chunks[count++];
    chunk = plain_text(keys_keyword, keys->c_str(), keys->size());
    if (!keys_in_plain_text(*keys)) {
      chunk.compression = PNG_ITXT_COMPRESSION_NONE;
      chunk.text_length = 0;
      chunk.itxt_length = keys->size();
    }
  }
  png_set_text(png, info, chunks, count);
}

// 4 bits a pixel: each pixel's value is its colour number in the 16-entry palette.
// Returns false when libpng gave up (its error jumps back here).
// The packed row is the caller's: nothing here may own memory, since libpng's errors
// jump out of it.
bool encode(png_structp png, png_infop info, const Picture& picture, PngSpeed speed,
            PixelShape shape, const PictureTexts* texts, std::vector<png_byte>& packed) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, picture.width, picture.height, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (speed == PngSpeed::fast) {
    // Long runs of one colour: run-length deflate without filters, a few times faster.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
  }
  png_color colors[16];
  for (int i = 0; i < 16; ++i) {
    colors[i] = png_color{palette[i].red, palette[i].green, palette[i].blue};
  }
  png_set_PLTE(png, info, colors, 16);
  // 6 pixels a unit across and 5 down: each pixel 6/5 times as tall as wide.
  if (shape == PixelShape::tall) png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
  if (texts) set_texts(png, info, texts);
  png_write_info(png, info);
  // Two pixels a byte, packed here: libpng's own packing costs more than the compression.
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.colors.data() + static_cast<std::size_t>(y) * picture.width;
    for (int x = 0; x + 1 < picture.width; x += 2) {
      packed[x / 2] = static_cast<png_byte>((row[x] & 15) << 4 | (row[x + 1] & 15));
    }
    if (picture.width % 2) packed.back() = static_cast<png_byte>((row[picture.width - 1] & 15) << 4);
    png_write_row(png, packed.data());
  }
  png_write_end(png, nullptr);
  return true;
}

// The picture through libpng, its bytes going where set_output sends them; with its texts
// when they are given (a file's picture).
template <typename SetOutput>
bool encode_with(const Picture& picture, PngSpeed speed, PixelShape shape,
                 const PictureTexts* texts, SetOutput set_output) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, give_up, ignore_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool encoded = false;
  std::vector<png_byte> packed(static_cast<std::size_t>(picture.width + 1) / 2);
  if (info) {
    set_output(png);
    encoded = encode(png, info, picture, speed, shape, texts, packed);
  }
  png_destroy_write_struct(&png, &info);
  return encoded;
}

// Encodes the picture into the new file; false, the file abandoned, when libpng failed
// for a cause other than a write error (which finishing the file then reports).
bool encode_into(ReplacedFile& out, const Picture& picture, PixelShape shape,
                 const PictureTexts& texts, std::string& error) {
  const bool encoded = encode_with(picture, PngSpeed::small, shape, &texts, [&](png_structp png) {
    png_set_write_fn(png, &out, write_bytes, flush_bytes);
  });
  if (encoded || out.write_error != 0) return true;
  abandon_replacing(out);
  error = "cannot write " + quoted(out.path, quoted_path_most) + ": PNG encoding failed";
  return false;
}
}  // namespace

bool write_png(const std::string& path, const Picture& picture, std::string& error,
               const PictureKeys& keys, const std::string& description, const std::string& drawing) {
  ReplacedFile out;
  const PictureTexts texts{keys, description, drawing};
  return begin_replacing(path, out, error) &&
         encode_into(out, picture, PixelShape::square, texts, error) && finish_replacing(out, error);
}

bool write_new_png(std::string& path, const Picture& picture, PixelShape shape,
                   std::string& error, const PictureKeys& keys, const std::string& description) {
  ReplacedFile out;
  const std::string no_drawing;
  const PictureTexts texts{keys, description, no_drawing};
  if (!begin_replacing(path, out, error, true) || !encode_into(out, picture, shape, texts, error) ||
      !finish_replacing(out, error)) {
    return false;
  }
  path = out.path;
  return true;
}

bool encode_png(const Picture& picture, std::string& bytes, PngSpeed speed) {
  bytes.clear();
  return encode_with(picture, speed, PixelShape::square, nullptr, [&](png_structp png) {
    png_set_write_fn(png, &bytes, append_bytes, flush_nothing);
  });
}

bool encode_png_file(const Picture& picture, const PictureKeys& keys, std::string& bytes,
                     const std::string& description, const std::string& drawing) {
  bytes.clear();
  const PictureTexts texts{keys, description, drawing};
  return encode_with(picture, PngSpeed::small, PixelShape::square, &texts, [&](png_structp png) {
    png_set_write_fn(png, &bytes, append_bytes, flush_nothing);
  });
}

namespace {

// 8 bits a channel, RGB; made fast. The row is the caller's (see encode).
bool encode_rgb(png_structp png, png_infop info, int width, int height, const std::uint8_t* rgb) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
  png_set_compression_level(png, 1);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * width * 3));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool encode_rgb_png(int width, int height, const std::uint8_t* rgb, std::string& bytes) {
  bytes.clear();
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, give_up, ignore_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool encoded = false;
  if (info) {
    png_set_write_fn(png, &bytes, append_bytes, flush_nothing);
    encoded = encode_rgb(png, info, width, height, rgb);
  }
  png_destroy_write_struct(&png, &info);
  return encoded;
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
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return std::nullopt;
  }
  png_set_packing(png);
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
