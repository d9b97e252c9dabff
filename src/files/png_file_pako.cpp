// The picture tool's PNG files in WebAssembly, byte for byte the files that libpng writes
// natively: the same chunks (IHDR, PLTE, the texts, IDAT in pieces of libpng's 8 KiB
// buffer, IEND),
// rows unfiltered as libpng leaves a palette image, and the deflate stream of zlib's
// defaults, from pako (a port of zlib 1.2 that gives zlib's very bytes).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "files/png_crc.h"
#include "files/png_file.h"
#include "screen/quoted.h"
#include "files/replaced_file.h"
#include "screen/screen.h"

extern "C" {
// From pako_deflate.js: deflates size bytes at data into out, which has room for room
// bytes; gives the length written, or -1 when it did not fit or pako failed.
int vorelint_deflate(const std::uint8_t* data, int size, std::uint8_t* out, int room);
}

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t idat_piece = 8192;  // libpng's PNG_ZBUF_SIZE

void put_u32(Bytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(Bytes& out, const char* type, const std::uint8_t* data, std::size_t size) {
  put_u32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  put_u32(out, png_crc(0, out.data() + start, out.size() - start));
}

// Each row: filter type 0, then two pixels a byte, the first in the high half.
Bytes scanlines(const Picture& picture) {
  const std::size_t row_bytes = (static_cast<std::size_t>(picture.width) + 1) / 2;
  Bytes raw;
  raw.reserve((row_bytes + 1) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.colors.data() + static_cast<std::size_t>(y) * picture.width;
    raw.push_back(0);
    for (int x = 0; x < picture.width; x += 2) {
      const std::uint8_t low = x + 1 < picture.width ? row[x + 1] & 15 : 0;
      raw.push_back(static_cast<std::uint8_t>((row[x] & 15) << 4 | low));
    }
  }
  return raw;
}

void put_text(Bytes& png, const char* type, const std::string& text) {
  put_chunk(png, type, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The program's name in a tEXt chunk, the description and a re-plot's drawing options
// where given in others, and the keys, where known, in a tEXt chunk or an uncompressed iTXt chunk with no language: as
// libpng writes them.
void put_texts(Bytes& png, const PictureTexts& texts) {
  put_text(png, "tEXt", std::string(software_keyword) + '\0' + software_name());
  if (!texts.description.empty()) {
    put_text(png, "tEXt", std::string(description_keyword) + '\0' + texts.description);
  }
  if (!texts.drawing.empty()) put_text(png, "tEXt", std::string(drawing_keyword) + '\0' + texts.drawing);
  const PictureKeys& keys = texts.keys;
  if (!keys) return;
  const bool plain = keys_in_plain_text(*keys);
  std::string text = std::string(keys_keyword) + '\0';
  if (!plain) text += std::string(4, '\0');  // not compressed, method 0, no language, no translation
  text += *keys;
  put_text(png, plain ? "tEXt" : "iTXt", text);
}

// The file of these rows: its header (IHDR, with the bit depth and colour type), the
// chunks given (PLTE), the texts where `texts` is given, the rows deflated, IEND.
bool encode_rows(const Bytes& raw, int width, int height, std::uint8_t depth, std::uint8_t color_type,
                 const Bytes& palette_chunk, const PictureTexts* texts, Bytes& png) {
  Bytes packed(raw.size() + raw.size() / 8 + 1024);
  const int length = vorelint_deflate(raw.data(), static_cast<int>(raw.size()), packed.data(),
                                      static_cast<int>(packed.size()));
  if (length < 0) return false;
  static constexpr std::uint8_t signature[] = {137, 80, 78, 71, 13, 10, 26, 10};
  png.assign(signature, signature + sizeof signature);
  Bytes header;
  put_u32(header, static_cast<std::uint32_t>(width));
  put_u32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {depth, color_type, 0, 0, 0});  // deflate, no filter, no interlace
  put_chunk(png, "IHDR", header.data(), header.size());
  if (!palette_chunk.empty()) put_chunk(png, "PLTE", palette_chunk.data(), palette_chunk.size());
  if (texts != nullptr) put_texts(png, *texts);
  for (std::size_t at = 0; at < static_cast<std::size_t>(length); at += idat_piece) {
    put_chunk(png, "IDAT", packed.data() + at, std::min(idat_piece, length - at));
  }
  put_chunk(png, "IEND", nullptr, 0);
  return true;
}

// libpng narrows zlib's window for images of at most 16 KiB of rows; the screen's
// pictures (150 KiB and more) never are, so the stream is zlib's with its full window.
bool encode(const Picture& picture, const PictureTexts& texts, Bytes& png) {
  Bytes colors;
  for (const Rgb& color : palette) colors.insert(colors.end(), {color.red, color.green, color.blue});
  return encode_rows(scanlines(picture), picture.width, picture.height, 4, 3, colors, &texts, png);
}

}  // namespace

bool encode_rgba_png(int size, const std::uint8_t* rgba, std::string& bytes) {
  const std::size_t row_bytes = static_cast<std::size_t>(size) * 4;
  Bytes raw;
  raw.reserve((row_bytes + 1) * size);
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);  // filter type 0
    raw.insert(raw.end(), rgba + y * row_bytes, rgba + (y + 1) * row_bytes);
  }
  Bytes png;
  if (!encode_rows(raw, size, size, 8, 6, {}, nullptr, png)) return false;  // 8 bits, RGBA
  bytes.assign(png.begin(), png.end());
  return true;
}

bool encode_png_file(const Picture& picture, const PictureKeys& keys, std::string& bytes,
                     const std::string& description, const std::string& drawing) {
  Bytes png;
  if (!encode(picture, PictureTexts{keys, description, drawing}, png)) return false;
  bytes.assign(png.begin(), png.end());
  return true;
}

bool write_png(const std::string& path, const Picture& picture, std::string& error,
               const PictureKeys& keys, const std::string& description, const std::string& drawing) {
  Bytes png;
  if (!encode(picture, PictureTexts{keys, description, drawing}, png)) {
    error = "cannot write " + quoted(path, quoted_path_most) + ": PNG encoding failed";
    return false;
  }
  ReplacedFile out;
  if (!begin_replacing(path, out, error)) return false;
  write_bytes_to(out, png.data(), png.size());
  return finish_replacing(out, error);
}
