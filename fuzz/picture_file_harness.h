#pragma once
// The readers of a picture's keys on arbitrary files: the PNG reader through its chunks
// (lengths, types, CRCs, the keys' chunk anywhere), the GIF reader through its blocks,
// the SVG and PDF readers through their text (from seeds of their own).
// The first byte puts a start before the rest (none, the PNG signature, the signature
// and a header, a GIF file's header), so that the fuzzer begins inside each format. The
// reader gives keys no longer than a picture holds or an error that names the file; it
// reads the file the same way through a stream that gives a few bytes a read and cannot
// seek (a pipe); and once it has found a file's end it has read nothing past it (junk
// after the end changes nothing). Shared by the fuzz target and the tests that replay
// its corpus.
#include <stdio.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "files/picture_keys.h"
#include "files/video_file.h"
#include "screen/key_log.h"

namespace picture_file {

inline constexpr std::string_view name = "\"the picture\"";

// The file the input stands for: its first byte picks the start put before the rest.
inline std::string file_of(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return "";
  static constexpr std::string_view png_signature("\x89PNG\r\n\x1a\n", 8);
  static constexpr std::string_view png_header(
      "\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x01\xe0\x04\x03\0\0\0\xc7\xff\xc1\xd7", 25);
  static constexpr std::string_view gif_header("GIF89a\x01\0\x01\0\0\0\0", 13);
  std::string file;
  switch (data[0] % 4) {
    case 1: file = png_signature; break;
    case 2: file = std::string(png_signature) + std::string(png_header); break;
    case 3: file = gif_header; break;
    default: break;
  }
  file.append(reinterpret_cast<const char*>(data + 1), size - 1);
  return file;
}

// Keys after a file's end: a PNG chunk "vorelint keys" (its CRC right), then a GIF
// comment with keys.
inline constexpr std::string_view keys_after_end(
    "\0\0\0\x11tEXtvorelint keys\0886\x48\xa8\xf0\x1a"
    "\x21\xfe\x18vorelint 1.0.0\nkeys: 886\0", 57);

struct Result {
  bool read = false;
  std::string keys;
  std::string error;
  std::size_t bytes_taken = 0;  // how far into the file the reader read (through a stream)
};

inline bool operator==(const Result& a, const Result& b) {
  return a.read == b.read && a.keys == b.keys && a.error == b.error;
}

// A stream over the bytes that gives at most `most` of them a read, and cannot seek.
struct Trickle {
  std::string_view bytes;
  std::size_t at = 0;
  std::size_t most = 1;
};

inline ssize_t trickle_read(void* cookie, char* into, std::size_t size) {
  Trickle& t = *static_cast<Trickle*>(cookie);
  const std::size_t count = std::min({size, t.most, t.bytes.size() - t.at});
  std::memcpy(into, t.bytes.data() + t.at, count);
  t.at += count;
  return static_cast<ssize_t>(count);
}

// The reader on the bytes, as from a pipe that gives `most` bytes a read.
inline Result read_through_pipe(std::string_view bytes, std::size_t most) {
  Trickle trickle{bytes, 0, most};
  cookie_io_functions_t io{trickle_read, nullptr, nullptr, nullptr};
  FILE* file = fopencookie(&trickle, "rb", io);
  Result result;
  if (!file) return result;
  // No buffer of the stream's own: what the reader takes is what it read.
  setvbuf(file, nullptr, _IONBF, 0);
  result.read = read_picture_keys(file, std::string(name), result.keys, result.error);
  result.bytes_taken = trickle.at;
  std::fclose(file);
  return result;
}

// The reader on the bytes as a file in memory, which can seek.
inline Result read_as_file(const std::string& bytes) {
  Result result;
  FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (!file) return read_through_pipe(bytes, bytes.size() + 1);  // fmemopen takes no empty file
  result.read = read_picture_keys(file, std::string(name), result.keys, result.error);
  std::fclose(file);
  return result;
}

inline std::string describe(const Result& r) {
  return r.read ? "keys of " + std::to_string(r.keys.size()) + " bytes" : "\"" + r.error + "\"";
}

// What is wrong with the readers' answers for the file, or the empty text. A video (WebM,
// MP4) is read by libavformat, whose own tests these are not.
inline std::string fault(const std::string& file) {
  if (file.size() >= 8 && looks_like_video(file.substr(0, 8))) return "";
  const Result whole = read_as_file(file);
  if (whole.read && !whole.error.empty()) return "keys and an error at once: " + whole.error;
  if (whole.read && whole.keys.size() > key_log_room + 256) return "keys longer than any picture holds";
  if (!whole.read && whole.error.find(name) == std::string::npos) {
    return "an error that does not name the file: " + whole.error;
  }
  for (std::size_t most : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    const Result piped = read_through_pipe(file, most);
    if (!(piped == whole)) {
      return "through a pipe (" + std::to_string(most) + " bytes a read): " + describe(piped) +
             ", from the file: " + describe(whole);
    }
  }
  // A file read to its end (its IEND chunk, its trailer) without keys: keys after the end
  // are not the file's, and not read.
  if (!whole.read && whole.error.find("without keys") != std::string::npos) {
    const Result after = read_as_file(file + std::string(keys_after_end));
    if (!(after == whole)) return "keys after the end are read: " + describe(after);
  }
  return "";
}

}  // namespace picture_file
