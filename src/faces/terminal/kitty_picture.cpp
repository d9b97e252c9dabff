#include "faces/terminal/kitty_picture.h"

#include "files/png_file.h"

namespace {

// kitty takes the data of one image in escape sequences of at most 4096 bytes of base64.
constexpr std::size_t chunk_size = 4096;

}  // namespace

const char kitty_clear[] = "\x1b_Ga=d,d=A,q=2\x1b\\";

void append_base64(std::string& out, const std::string& bytes) {
  static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::size_t at = 0;
  for (; at + 3 <= bytes.size(); at += 3) {
    const unsigned value = static_cast<unsigned char>(bytes[at]) << 16 |
                           static_cast<unsigned char>(bytes[at + 1]) << 8 |
                           static_cast<unsigned char>(bytes[at + 2]);
    for (int shift : {18, 12, 6, 0}) out += digits[(value >> shift) & 63];
  }
  if (at < bytes.size()) {
    const bool two = at + 2 == bytes.size();
    const unsigned value = static_cast<unsigned char>(bytes[at]) << 16 |
                           (two ? static_cast<unsigned char>(bytes[at + 1]) << 8 : 0);
    out += digits[(value >> 18) & 63];
    out += digits[(value >> 12) & 63];
    out += two ? digits[(value >> 6) & 63] : '=';
    out += '=';
  }
}

std::string kitty_delete(int id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}

std::string kitty_query(int id) {
  // A 1 x 1 RGB image, only checked (a=q), never kept.
  return "\x1b_Gi=" + std::to_string(id) + ",s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
}

void append_kitty_png(std::string& out, const std::string& png, int id) {
  std::string data;
  append_base64(data, png);
  // Transmitted and placed (a=T) as PNG (f=100) with one placement of the id, no
  // answers (q=2), the cursor left where it is (C=1); then the rest in chunks (m=1 until
  // the last).
  const std::string first = "a=T,f=100,i=" + std::to_string(id) + ",p=1,q=2,C=1,";
  for (std::size_t at = 0; at < data.size() || at == 0; at += chunk_size) {
    const bool more = at + chunk_size < data.size();
    out += "\x1b_G";
    if (at == 0) out += first;
    out += more ? "m=1;" : "m=0;";
    out.append(data, at, chunk_size);
    out += "\x1b\\";
  }
}

bool append_kitty_picture(std::string& out, const Picture& picture, int id) {
  std::string png;
  if (!encode_png(picture, png, PngSpeed::fast)) return false;
  append_kitty_png(out, png, id);
  return true;
}

void append_iterm2_png(std::string& out, const std::string& png, int width, int height) {
  out += "\x1b]1337;File=inline=1;size=" + std::to_string(png.size()) +
         ";width=" + std::to_string(width) + "px;height=" + std::to_string(height) +
         "px;preserveAspectRatio=0:";
  append_base64(out, png);
  out += '\a';
}

bool append_iterm2_picture(std::string& out, const Picture& picture) {
  std::string png;
  if (!encode_png(picture, png, PngSpeed::fast)) return false;
  append_iterm2_png(out, png, picture.width, picture.height);
  return true;
}
