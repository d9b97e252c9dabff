#include "files/picture_keys.h"

#include <sys/stat.h>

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
// A PNG chunk's length has 31 bits.
constexpr std::uint32_t longest_png_chunk = 0x7FFFFFFF;
// What a reader takes besides the image and the keys (other programs' text, profiles,
// extensions) before it gives up: more than any picture of vorelint's holds, also one
// that another program wrote again.
constexpr std::uint64_t most_other_bytes = std::uint64_t{16} << 20;
// A PNG file's chunks before its keys, its image included: vorelint writes the keys
// first, and a program that writes the file again may put them after the image, whose
// data for 640 x 480 pixels is far less, at any colour depth and size a copy has.
constexpr std::uint64_t most_png_bytes = std::uint64_t{256} << 20;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The file read from start to end, never by seeking, so that a pipe, a FIFO or a
// terminal's input reads as a file does.
struct Reading {
  std::FILE* file;
  std::string name;  // the file, quoted, for the messages
  std::string& error;
  std::uint64_t other_bytes = 0;  // read of neither the image nor the keys
  bool ours = false;              // the file says vorelint made it
  std::string* drawing = nullptr;  // a re-plot's drawing options, where asked for and found
};

const std::string drawing_prefix = std::string(drawing_keyword) + '\0';
// Drawing options longer than this are none of the picture tool's.
constexpr std::size_t longest_drawing_text = 1024;

bool fail(Reading& in, const std::string& why) {
  in.error = in.name + ": " + why;
  return false;
}

// What reading `size` bytes gave: all of them, the end of the file before, or a failure
// of the reading itself (a folder, a device that failed), which the error then says.
enum class Got { all, end, failed };

Got read_exactly(Reading& in, void* into, std::size_t size) {
  if (std::fread(into, 1, size, in.file) == size) return Got::all;
  if (!std::ferror(in.file)) return Got::end;
  const int cause = errno != 0 ? errno : EIO;
  in.error = "cannot read " + in.name + ": " + std::strerror(cause);
  return Got::failed;
}

// Reads past `size` bytes.
Got skip(Reading& in, std::uint64_t size) {
  char buffer[1 << 16];
  while (size > 0) {
    const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof buffer));
    const Got got = read_exactly(in, buffer, part);
    if (got != Got::all) return got;
    size -= part;
  }
  return Got::all;
}

// The bytes of a file's other blocks, counted: false once there are too many.
bool take_other_bytes(Reading& in, std::uint64_t size, const char* format) {
  in.other_bytes += size;
  if (in.other_bytes <= most_other_bytes) return true;
  return fail(in, std::string("a ") + format + " file with more than " +
                      std::to_string(most_other_bytes >> 20) +
                      " MiB besides its image and its keys, more than any picture of vorelint's holds");
}

std::uint32_t big_endian(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 |
         std::uint32_t{bytes[2]} << 8 | bytes[3];
}

bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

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

std::string no_keys(const char* format, const char* carriers, const std::string& missing,
                    bool ours) {
  const std::string without = std::string("a ") + format + " file without keys";
  if (ours) {
    return without + ": vorelint made it once its key log was full (" +
           std::to_string(key_log_room) + " bytes of script), and such " + carriers + " carry none";
  }
  return without + " (" + missing + "): only the " + carriers + " of vorelint and vorelint-shot carry them";
}

// One chunk's data after its head: the keys' chunk read and checked, a text chunk's
// keyword looked at (the program that made the file), any other skipped.
enum class Chunk { skipped, keys, failed };

Chunk read_png_chunk(Reading& in, const std::uint8_t* head, std::string& keys) {
  const std::uint32_t length = big_endian(head);
  const std::string type(reinterpret_cast<const char*>(head + 4), 4);
  const std::string cut_short = "its " + quoted(type) + " chunk is cut short";
  const std::string keyword = std::string(keys_keyword) + '\0';
  const std::string software = std::string(software_keyword) + '\0' + std::string(gif_software_line);
  const bool text = type == "tEXt" || type == "iTXt";
  // A text chunk's first bytes: the keys' keyword, a re-plot's drawing's, or the program's
  // name.
  std::string data(text ? std::min<std::size_t>(length, std::max({keyword.size(), software.size(),
                                                                   drawing_prefix.size()}))
                        : 0,
                   '\0');
  Got got = read_exactly(in, data.data(), data.size());
  if (got == Got::all && type == "tEXt" && length <= longest_drawing_text &&
      data.compare(0, drawing_prefix.size(), drawing_prefix) == 0) {
    std::string rest(length - data.size() + 4, '\0');  // and the CRC
    got = read_exactly(in, rest.data(), rest.size());
    if (got == Got::end) fail(in, cut_short);
    if (got != Got::all) return Chunk::failed;
    if (in.drawing) *in.drawing = (data + rest.substr(0, rest.size() - 4)).substr(drawing_prefix.size());
    return Chunk::skipped;
  }
  if (got == Got::all && data.compare(0, keyword.size(), keyword) == 0) {
    const std::string place = "its " + type + " chunk \"" + keys_keyword + "\"";
    if (length > longest_keys_text) {
      fail(in, place + " has " + std::to_string(length) + " bytes, more than any key script vorelint writes");
      return Chunk::failed;
    }
    const std::size_t start = data.size();
    data.resize(length);
    std::uint8_t crc_bytes[4];
    got = read_exactly(in, data.data() + start, length - start);
    if (got == Got::all) got = read_exactly(in, crc_bytes, 4);
    if (got == Got::end) fail(in, place + " is cut short");
    if (got != Got::all) return Chunk::failed;
    const std::uint32_t crc = png_crc(png_crc(0, head + 4, 4),
                                      reinterpret_cast<const std::uint8_t*>(data.data()), length);
    if (crc != big_endian(crc_bytes)) {
      fail(in, place + " is damaged (its CRC does not match)");
      return Chunk::failed;
    }
    return keys_of_chunk(in, type, data, keys) ? Chunk::keys : Chunk::failed;
  }
  if (got == Got::all) {
    if (type == "tEXt" && data == software) in.ours = true;
    got = skip(in, std::uint64_t{length} - data.size() + 4);
  }
  if (got == Got::end) fail(in, cut_short);
  return got == Got::all ? Chunk::skipped : Chunk::failed;
}

// The chunks in order up to the text chunk of the keys (before the pixels where vorelint
// writes it, anywhere in a file another program wrote again), or to the image's end.
bool read_png_keys(Reading& in, std::string& keys) {
  const std::string damaged = "a damaged PNG file: ";
  std::uint64_t read = 0;
  for (bool first = true;; first = false) {
    std::uint8_t head[8];
    const Got got = read_exactly(in, head, sizeof head);
    if (got == Got::failed) return false;
    if (got == Got::end) {
      return fail(in, first ? "a PNG file cut short: it ends after its signature"
                            : "a PNG file cut short: it ends before its IEND chunk");
    }
    const std::uint32_t length = big_endian(head);
    const std::string type(reinterpret_cast<const char*>(head + 4), 4);
    if (!std::all_of(head + 4, head + 8, is_letter)) {
      return fail(in, damaged + "a chunk type " + quoted(type) + " that is not four letters");
    }
    if (length > longest_png_chunk) {
      return fail(in, damaged + "its " + quoted(type) + " chunk says it has " + std::to_string(length) +
                          " bytes, more than a chunk may (" + std::to_string(longest_png_chunk) + ")");
    }
    if (first && type != "IHDR") return fail(in, damaged + "its first chunk is " + quoted(type) + ", not \"IHDR\"");
    if (type == "IEND") {
      return fail(in, no_keys("PNG", "pictures", "no text chunk \"" + std::string(keys_keyword) + "\"", in.ours));
    }
    read += std::uint64_t{length} + 12;
    if (read > most_png_bytes) {
      return fail(in, "a PNG file with more than " + std::to_string(most_png_bytes >> 20) +
                          " MiB before its keys, more than any picture of vorelint's holds");
    }
    if (type != "IDAT" && !take_other_bytes(in, std::uint64_t{length} + 12, "PNG")) return false;
    switch (read_png_chunk(in, head, keys)) {
      case Chunk::keys: return true;
      case Chunk::failed: return false;
      case Chunk::skipped: break;
    }
  }
}

// A GIF file's sub-blocks, up to their terminator: into `into`, while they stay within
// `most` bytes in all, else (and without `into`) read past. Gives their size.
Got read_sub_blocks(Reading& in, std::string* into, std::size_t most, std::uint64_t& size) {
  size = 0;
  for (;;) {
    std::uint8_t length = 0;
    const Got got = read_exactly(in, &length, 1);
    if (got != Got::all || length == 0) return got;
    size += length + 1;
    const std::size_t old = into ? into->size() : 0;
    if (into && old + length <= most) {
      into->resize(old + length);
      if (const Got data = read_exactly(in, into->data() + old, length); data != Got::all) return data;
      continue;
    }
    if (into) {  // past the bound: the comment is not the keys'
      into->clear();
      into = nullptr;
    }
    if (const Got data = skip(in, length); data != Got::all) return data;
  }
}

Got skip_colour_table(Reading& in, std::uint8_t flags) {
  if (!(flags & 0x80)) return Got::all;
  return skip(in, std::uint64_t{3} << ((flags & 7) + 1));
}

// The comment of vorelint's GIF files: "vorelint VERSION", then the keys' line where the
// file carries them.
bool keys_of_comment(Reading& in, const std::string& comment, std::string& keys) {
  const std::string_view text = comment;
  if (text.substr(0, gif_software_line.size()) != gif_software_line) return false;
  const std::size_t line = text.find(gif_keys_line);
  if (line == std::string_view::npos) {
    in.ours = text.find('\n') == std::string_view::npos;
    return false;
  }
  if (text.substr(0, line).find('\n') != std::string_view::npos) return false;
  keys.assign(text.substr(line + gif_keys_line.size()));
  return true;
}

bool read_gif_keys(Reading& in, std::string& keys) {
  const std::string cut_short = "a GIF file cut short";
  std::uint8_t screen[7];
  Got got = read_exactly(in, screen, sizeof screen);
  if (got == Got::all) got = skip_colour_table(in, screen[4]);
  if (got == Got::end) return fail(in, cut_short + " in its header");
  if (got == Got::failed) return false;
  for (;;) {
    std::uint8_t block = 0;
    got = read_exactly(in, &block, 1);
    if (got == Got::end) return fail(in, cut_short + ": it ends before its trailer");
    if (got == Got::failed) return false;
    if (block == 0x3B) {
      return fail(in, no_keys("GIF", "recordings", "no comment extension \"vorelint …\\nkeys: …\"", in.ours));
    }
    if (block == 0x21) {
      std::uint8_t label = 0;
      std::string comment;
      const bool is_comment = (got = read_exactly(in, &label, 1)) == Got::all && label == 0xFE;
      std::uint64_t size = 0;
      if (got == Got::all) got = read_sub_blocks(in, is_comment ? &comment : nullptr, longest_keys_text, size);
      if (got == Got::end) return fail(in, cut_short + " in an extension");
      if (got == Got::failed) return false;
      if (is_comment && keys_of_comment(in, comment, keys)) return true;
      // The frames' graphic control extensions are of the image.
      if (label != 0xF9 && !take_other_bytes(in, size + 3, "GIF")) return false;
    } else if (block == 0x2C) {
      std::uint8_t image[9], code_size = 0;
      std::uint64_t size = 0;
      got = read_exactly(in, image, sizeof image);
      if (got == Got::all) got = skip_colour_table(in, image[8]);
      if (got == Got::all) got = read_exactly(in, &code_size, 1);
      if (got == Got::all) got = read_sub_blocks(in, nullptr, 0, size);
      if (got == Got::end) return fail(in, cut_short + " in an image");
      if (got == Got::failed) return false;
    } else {
      return fail(in, "a GIF file with a damaged block");
    }
  }
}

// Whether the bytes, all that the file holds, are the start of the signature.
bool starts_signature(std::string_view bytes, std::string_view signature) {
  return !bytes.empty() && signature.substr(0, bytes.size()) == bytes;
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
  struct stat status {};
  // A folder opens, and fails only at its first read.
  if (file && fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
    file.reset();
    errno = EISDIR;
  }
  if (!file) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  return read_picture_keys(file.get(), name, keys, error, drawing);
}

bool read_picture_keys(std::FILE* file, const std::string& name, std::string& keys,
                       std::string& error, std::string* drawing) {
  error.clear();
  Reading in{file, name, error};
  in.drawing = drawing;
  errno = 0;
  constexpr std::string_view png_signature("\x89PNG\r\n\x1a\n", 8);
  char signature[8] = {};
  // Six bytes tell a GIF, SVG or PDF file; eight a PNG file or a video.
  std::size_t count = std::fread(signature, 1, 6, in.file);
  const std::string_view six(signature, count);
  if (count == 6 && (six == "GIF89a" || six == "GIF87a")) return read_gif_keys(in, keys);
  if (count == 6 && vector_picture(six)) return read_vector_keys(in.file, six, name, keys, error, drawing);
  if (count == 6) count += std::fread(signature + 6, 1, 2, in.file);
  if (std::ferror(in.file)) {
    error = "cannot read " + name + ": " + std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  const std::string_view start(signature, count);
  if (start == png_signature) return read_png_keys(in, keys);
  const std::string first(start);
  if (count == sizeof signature && looks_like_video(first)) {
    return read_video_keys(in.file, first, in.name, keys, error);
  }
  if (count < sizeof signature && (starts_signature(start, png_signature) ||
                                   starts_signature(start, "GIF89a") || starts_signature(start, "GIF87a"))) {
    return fail(in, "a picture cut short in its signature");
  }
  return fail(in, count == 0 ? "an empty file, neither a picture nor a video"
                             : "neither a PNG, GIF, SVG nor PDF file, nor a WebM or MP4 video");
}
