// The picture tool for node and the page's programs make no videos with FFmpeg, which has
// no WebAssembly build here: --video is refused before the run, with the reason, and the
// native programs make them (the page encodes its own with the browser's WebCodecs).
#include "files/video_file.h"

bool videos_made() { return false; }

bool video_format_of(const std::string& path, VideoFormat& format) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = path.substr(dot + 1);
  if (extension == "webm") format = VideoFormat::webm;
  else if (extension == "mp4") format = VideoFormat::mp4;
  else if (extension == "apng" || extension == "png") format = VideoFormat::apng;
  else return false;
  return true;
}

const char* video_format_name(VideoFormat) { return "video"; }

int video_scale(const VideoSettings& settings) { return settings.scale > 0 ? settings.scale : 1; }

bool begin_video(VideoFile&, const std::string&, const VideoSettings&, bool, std::string& error) {
  error = "videos (--video) are made by the native vorelint-shot only";
  return false;
}

void add_video_frame(VideoFile&, const std::uint8_t*, std::int64_t) {}
bool video_failed(const VideoFile&) { return true; }
std::int64_t video_bytes(const VideoFile&) { return 0; }

bool finish_video(VideoFile&, std::int64_t, const VideoTags&, std::string& error) {
  error = "no video was begun";
  return false;
}

void abandon_video(VideoFile&) {}

bool looks_like_video(const std::string& first_bytes) {
  return first_bytes.substr(0, 4) == "\x1A\x45\xDF\xA3" ||
         (first_bytes.size() >= 8 && first_bytes.substr(4, 4) == "ftyp");
}

bool read_video_keys(std::FILE*, const std::string&, const std::string& name, std::string&,
                     std::string& error) {
  error = name + ": a video, whose keys the native programs read";
  return false;
}
