/*
 * Passes each step of a recording on to a GIF animation or to a video. begin_recording_file makes
 * that choice once, in file.video, and the later calls branch on it, so it has to come first. The
 * recorder opens the file before its writer thread starts and leaves it to that thread from then
 * on, which is why nothing here locks. The writer ends with either finish_recording_file or, after
 * a failure or without frames, abandon_recording_file.
 */
#include "faces/common/recording_file.h"

#include <cstring>

#include "screen/quoted.h"

namespace {

// The name's extension, lower case; "" where it has none.
std::string extension_of(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "dir.d/clip" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return extension;
}

}  // namespace

bool is_recording_format(const std::string& extension) {
  return extension == "gif" || extension == "webm" || extension == "mp4" || extension == "apng";
}

bool begin_recording_file(RecordingFile& file, const std::string& path, bool as_new,
                          const std::string& other_format, std::string& error) {
  std::string extension = extension_of(path);
  if (extension == "png") extension = "apng";
  // "clip.PNG" has become "apng" by now, while "clip" and "clip.txt" take other_format, which is
  // not checked again and so must already be a known format.
  if (!is_recording_format(extension)) extension = other_format;
  file.video = extension != "gif";
  if (!file.video) return begin_animation(file.animation, path, as_new, error);
  VideoSettings settings;
  video_format_of("." + extension, settings.format);
  settings.frame_rate = 0;
  settings.real_time = true;
  return begin_video(file.movie, path, settings, as_new, error);
}

void add_recorded_frame(RecordingFile& file, const std::uint8_t* colors, std::int64_t at) {
  if (file.video) add_video_frame(file.movie, colors, at);
  else add_frame(file.animation, colors, at);
}

bool recording_file_failed(const RecordingFile& file) {
  return file.video ? video_failed(file.movie) : animation_failed(file.animation);
}

std::string recording_file_failure(const RecordingFile& file) {
  if (file.video) return file.movie.failure;
  // A write error of 0 means no system call gave a reason, so the encoder is blamed instead of
  // printing strerror(0).
  const int cause = file.animation.out.write_error;
  return "cannot write " + quoted(file.animation.out.path, quoted_path_most) + ": " +
         (cause != 0 ? std::strerror(cause) : "GIF encoding failed");
}

std::int64_t recording_file_bytes(const RecordingFile& file) {
  return file.video ? video_bytes(file.movie) : file.animation.out.bytes;
}

int recorded_frames(const RecordingFile& file) {
  return file.video ? file.movie.frames : file.animation.frames;
}

bool finish_recording_file(RecordingFile& file, std::int64_t end, const PictureKeys& keys,
                           int dropped, std::string& error) {
  // Only a video is given the count of dropped frames; a GIF gets the keys alone.
  if (!file.video) return finish_animation(file.animation, end, error, keys);
  return finish_video(file.movie, end, VideoTags{keys, dropped}, error);
}

void abandon_recording_file(RecordingFile& file) {
  if (file.video) abandon_video(file.movie);
  else abandon_animation(file.animation);
}

const std::string& recording_file_path(const RecordingFile& file) {
  return file.video ? file.movie.out.path : file.animation.out.path;
}
