// The picture tool for node and the page's programs make no videos with FFmpeg, which has
// no WebAssembly build here: --video is refused before the run, with the reason, and the
// native programs make them (the page encodes its own with the browser's WebCodecs).
// The formats' names and what a video says of itself are video_formats.cpp's, as natively.
#include "files/video_file.h"

bool videos_made() { return false; }

bool begin_video(VideoFile&, const std::string&, const VideoSettings&, bool, std::string& error) {
  error = "videos (--video) are made by the native vorelint-shot only";
  return false;
}

void add_video_frame(VideoFile&, const std::uint8_t*, std::int64_t) {}

bool finish_video(VideoFile&, std::int64_t, const VideoTags&, std::string& error) {
  error = "no video was begun";
  return false;
}

void abandon_video(VideoFile&) {}

bool read_video_keys(std::FILE*, const std::string&, const std::string& name, std::string&,
                     std::string& error) {
  error = name + ": a video, whose keys the native programs read";
  return false;
}
