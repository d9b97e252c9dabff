/*
 * Tells a picture's or video's format from its first bytes and hands the open stream to the reader
 * of that format. The path overload opens the file and passes it to the stream overload, which
 * takes six bytes, then two more if those settle nothing, and never goes back. Each reader
 * therefore starts behind the bytes already taken, and the vector and video readers are given them
 * as well.
 */
#include "files/picture_keys.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "files/picture_reading.h"
#include "files/vector_keys.h"
#include "files/video_file.h"
#include "screen/quoted.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Whether the bytes, all that the file holds, are the start of the signature.
bool starts_signature(std::string_view bytes, std::string_view signature) {
  // An empty start would match every signature, so it is ruled out. Bytes longer than the
  // signature never match, since substr stops at its end.
  return !bytes.empty() && signature.substr(0, bytes.size()) == bytes;
}

}  // namespace

const char* software_name() { return "vorelint " VORELINT_VERSION; }

bool keys_in_plain_text(const std::string& keys) {
  // A newline or any byte of a multi-byte UTF-8 character fails, whether char is signed or not; an
  // empty script passes.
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
    // Closing can change errno, so EISDIR is set after it; the null file then takes the same way
    // out as a failed open.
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
  // Cleared so that a failed read which sets no cause is reported as EIO, not as some earlier
  // call's error.
  errno = 0;
  constexpr std::string_view png_signature("\x89PNG\r\n\x1a\n", 8);
  char signature[8] = {};
  // Six bytes tell a GIF, SVG or PDF file; eight a PNG file or a video.
  std::size_t count = std::fread(signature, 1, 6, in.file);
  const std::string_view six(signature, count);
  if (count == 6 && (six == "GIF89a" || six == "GIF87a")) return read_gif_keys(in, keys);
  if (count == 6 && vector_picture(six)) return read_vector_keys(in.file, six, name, keys, error, drawing);
  // A short first read has already met the end or an error, so nothing more is asked for.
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
  // Three bytes "GIF" are reported as cut short, three bytes "abc" as no known format.
  if (count < sizeof signature && (starts_signature(start, png_signature) ||
                                   starts_signature(start, "GIF89a") || starts_signature(start, "GIF87a"))) {
    return fail_reading(in, "a picture cut short in its signature");
  }
  return fail_reading(in, count == 0 ? "an empty file, neither a picture nor a video"
                                     : "neither a PNG, GIF, SVG nor PDF file, nor a WebM or MP4 video");
}
