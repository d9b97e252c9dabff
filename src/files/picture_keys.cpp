#include "files/picture_keys.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "files/png_crc.h"
#include "files/vector_keys.h"
#include "files/video_file.h"
#include "screen/quoted.h"
#include "screen/key_log.h"

namespace {

constexpr std::string_view gif_software_line = "vorelint ";
constexpr std::string_view gif_keys_line = "\nkeys: ";
// No writer puts more than the key log holds into a picture; a little more is allowed
// for the chunk's other fields and the comment's first line.
constexpr std::size_t longest_keys_text = key_log_room + 256;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct Reading {
  std::FILE* file;
  std::string name;  // the file, quoted, for the messages
  std::string& error;
  std::string* drawing = nullptr;  // a re-plot's drawing options, where asked for and found
};

const std::string drawing_prefix = std::string(drawing_keyword) + '\0';
// Drawing options longer than this are none of the picture tool's.
constexpr std::size_t longest_drawing_text = 1024;

bool fail(Reading& in, const std::string& why) {
  in.error = in.name + ": " + why;
  return false;
}

bool read_exactly(std::FILE* file, void* into, std::size_t size) {
  return std::fread(into, 1, size, file) == size;
}

std::uint32_t big_endian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// The keys' text in the data of their chunk, after the keyword and its NUL: in tEXt the
// text itself; in iTXt the compression flag and method, the language tag, NUL, the
// translated keyword, NUL, then the text.
bool keys_of_chunk(Reading& in, const std::string& type, std::string_view data, std::string& keys) {
  const std::string place = "its " + type + " chunk \"" + keys_keyword + "\"";
  std::size_t at = std::string_view(keys_keyword).size() + 1;
  if (type == "iTXt") {
    if (data.size() < at + 2) return fail(in, place + " is cut short");
    if (data[at] != 0) return fail(in, place + " is compressed, and vorelint reads it plain");
    at += 2;
    for (int field = 0; field < 2; ++field) {  // the language tag and the translated keyword
      const std::size_t end = data.find('\0', at);
      if (end == std::string_view::npos) return fail(in, place + " is cut short");
      at = end + 1;
    }
  }
  keys.assign(data.substr(at));
  return true;
}

bool skip(std::FILE* file, std::uint32_t bytes) {
  return bytes <= 0x7FFFFFFFu && std::fseek(file, static_cast<long>(bytes), SEEK_CUR) == 0;
}

// The chunks in order, the others skipped, up to the text chunk of the keys (before the
// pixels where vorelint writes it, anywhere in a file another program wrote again).
bool read_png_keys(Reading& in, std::string& keys) {
  const std::string keyword = std::string(keys_keyword) + '\0';
  const std::string no_keys = "a PNG file without keys (no text chunk \"" + std::string(keys_keyword) +
                              "\"): only the pictures of vorelint and vorelint-shot carry them";
  for (;;) {
    std::uint8_t head[8];
    if (!read_exactly(in.file, head, sizeof head)) return fail(in, no_keys);
    const std::uint32_t length = big_endian(head);
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    if (type == "IEND") return fail(in, no_keys);
    const std::string cut_short = "its " + quoted(type, quoted_most) + " chunk is cut short";
    // A text chunk's keyword, where it is one: the keys', a re-plot's drawing or another.
    const bool text = type == "tEXt" || type == "iTXt";
    std::string data(text ? std::min<std::size_t>(length, drawing_prefix.size()) : 0, '\0');
    if (!read_exactly(in.file, data.data(), data.size())) return fail(in, cut_short);
    if (data == drawing_prefix && type == "tEXt" && length <= longest_drawing_text) {
      std::string rest(length - data.size() + 4, '\0');  // and the CRC
      if (!read_exactly(in.file, rest.data(), rest.size())) return fail(in, cut_short);
      if (in.drawing) in.drawing->assign(rest, 0, rest.size() - 4);
      continue;
    }
    if (data.compare(0, keyword.size(), keyword) != 0) {
      if (!skip(in.file, length - static_cast<std::uint32_t>(data.size()) + 4)) return fail(in, cut_short);
      continue;
    }
    const std::size_t read_already = data.size();
    const std::string place = "its " + type + " chunk \"" + keys_keyword + "\"";
    if (length > longest_keys_text) {
      return fail(in, place + " has " + std::to_string(length) +
                          " bytes, more than any key script vorelint writes");
    }
    data.resize(length);
    std::uint8_t crc_bytes[4];
    if (!read_exactly(in.file, data.data() + read_already, length - read_already) ||
        !read_exactly(in.file, crc_bytes, 4)) {
      return fail(in, place + " is cut short");
    }
    const std::uint32_t crc = png_crc(png_crc(0, head + 4, 4),
                                      reinterpret_cast<const std::uint8_t*>(data.data()), length);
    if (crc != big_endian(crc_bytes)) return fail(in, place + " is damaged (its CRC does not match)");
    return keys_of_chunk(in, type, data, keys);
  }
}

// A GIF file's blocks after its header: extensions, images (skipped), the trailer.
bool skip_sub_blocks(std::FILE* file, std::string* into, std::size_t most) {
  for (;;) {
    const int size = std::fgetc(file);
    if (size == EOF) return false;
    if (size == 0) return true;
    const std::size_t old = into ? into->size() : 0;
    if (into && old + static_cast<std::size_t>(size) <= most) {
      into->resize(old + static_cast<std::size_t>(size));
      if (!read_exactly(file, into->data() + old, static_cast<std::size_t>(size))) return false;
    } else {
      if (into) {  // past the bound: the comment is not the keys'
        into->clear();
        into = nullptr;
      }
      if (std::fseek(file, size, SEEK_CUR) != 0) return false;
    }
  }
}

bool skip_colour_table(std::FILE* file, int flags) {
  if (!(flags & 0x80)) return true;
  return std::fseek(file, 3L << ((flags & 7) + 1), SEEK_CUR) == 0;
}

bool keys_of_comment(const std::string& comment, std::string& keys) {
  const std::string_view text = comment;
  const std::size_t line = text.find(gif_keys_line);
  if (text.substr(0, gif_software_line.size()) != gif_software_line || line == std::string_view::npos ||
      text.substr(0, line).find('\n') != std::string_view::npos) {
    return false;
  }
  keys.assign(text.substr(line + gif_keys_line.size()));
  return true;
}

bool read_gif_keys(Reading& in, std::string& keys) {
  std::uint8_t screen[7];
  if (!read_exactly(in.file, screen, sizeof screen) || !skip_colour_table(in.file, screen[4])) {
    return fail(in, "a GIF file cut short");
  }
  for (;;) {
    const int block = std::fgetc(in.file);
    if (block == 0x3B || block == EOF) {
      return fail(in, "a GIF file without keys (no comment extension \"vorelint …\\nkeys: …\"): "
                      "only the recordings of vorelint and vorelint-shot carry them");
    }
    if (block == 0x21) {
      const int label = std::fgetc(in.file);
      std::string comment;
      const bool is_comment = label == 0xFE;
      if (!skip_sub_blocks(in.file, is_comment ? &comment : nullptr, longest_keys_text)) {
        return fail(in, "a GIF file cut short in an extension");
      }
      if (is_comment && keys_of_comment(comment, keys)) return true;
    } else if (block == 0x2C) {
      std::uint8_t image[9];
      if (!read_exactly(in.file, image, sizeof image) || !skip_colour_table(in.file, image[8]) ||
          std::fgetc(in.file) == EOF || !skip_sub_blocks(in.file, nullptr, 0)) {
        return fail(in, "a GIF file cut short in an image");
      }
    } else {
      return fail(in, "a GIF file with a damaged block");
    }
  }
}

}  // namespace

const char* software_name() { return "vorelint " VORELINT_VERSION; }

bool keys_in_plain_text(const std::string& keys) {
  return std::all_of(keys.begin(), keys.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

std::string gif_keys_comment(const std::string& keys) {
  return std::string(software_name()) + std::string(gif_keys_line) + keys;
}

bool read_picture_keys(const std::string& path, std::string& keys, std::string& error,
                       std::string* drawing) {
  File file(std::fopen(path.c_str(), "rb"));
  const std::string name = quoted(path, quoted_path_most);
  if (!file) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  return read_picture_keys(file.get(), name, keys, error, drawing);
}

bool read_picture_keys(std::FILE* file, const std::string& name, std::string& keys,
                       std::string& error, std::string* drawing) {
  error.clear();
  Reading in{file, name, error, drawing};
  char signature[8] = {};
  const bool read = read_exactly(in.file, signature, 6);
  if (read && std::memcmp(signature, "GIF89a", 6) == 0) return read_gif_keys(in, keys);
  if (read && std::memcmp(signature, "GIF87a", 6) == 0) return read_gif_keys(in, keys);
  if (read && vector_picture(std::string_view(signature, 6))) {
    return read_vector_keys(file, std::string_view(signature, 6), name, keys, error, drawing);
  }
  const bool whole = read && read_exactly(in.file, signature + 6, 2);
  if (whole && std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8) == 0) return read_png_keys(in, keys);
  const std::string first(signature, whole ? 8 : 0);
  if (whole && looks_like_video(first)) return read_video_keys(in.file, first, in.name, keys, error);
  return fail(in, "neither a PNG, GIF, SVG nor PDF file, nor a WebM or MP4 video");
}
