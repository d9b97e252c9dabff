// The video formats by name, and what a VideoFile says of itself: no FFmpeg here, so that
// the programs and the media module share them.
#include <cctype>
#include <string>
#include <string_view>

#include "files/video_file.h"

namespace {

// Answers what can be told of a video from its name, settings, state or first bytes, without
// opening anything. The format chosen by video_format_of decides the default in video_scale, and
// lower makes its extension test blind to case.
std::string lower(std::string_view text) {
  std::string result(text);
  // tolower is undefined for negative values, which a plain char above 127 may be.
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

bool video_format_of(const std::string& path, VideoFormat& format) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "a.b/clip" has its dot at 1 and slash at 3,
  // so no extension. When false is returned, format is left as it was.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  const std::string extension = lower(std::string_view(path).substr(dot + 1));
  if (extension == "webm") format = VideoFormat::webm;
  else if (extension == "mp4") format = VideoFormat::mp4;
  else if (extension == "apng" || extension == "png") format = VideoFormat::apng;
  else return false;
  return true;
}

const char* video_format_name(VideoFormat format) {
  switch (format) {
    case VideoFormat::mp4: return "MP4";
    case VideoFormat::apng: return "APNG";
    case VideoFormat::webm: break;
  }
  return "WebM";
}

int video_scale(const VideoSettings& settings) {
  if (settings.scale > 0) return settings.scale;
  return settings.format == VideoFormat::mp4 ? 2 : 1;
}

bool video_failed(const VideoFile& video) { return !video.failure.empty(); }

std::int64_t video_bytes(const VideoFile& video) { return video.packet_bytes; }

bool looks_like_video(const std::string& first_bytes) {
  const std::string_view first = first_bytes;
  // The size is tested first because substr(4, 4) throws on fewer than 4 bytes, while substr(0, 4)
  // just gives a shorter text that does not match.
  return first.substr(0, 4) == "\x1A\x45\xDF\xA3" || (first.size() >= 8 && first.substr(4, 4) == "ftyp");
}
