#include "files/video_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "files/video_encoding.h"
#include "screen/quoted.h"

namespace {

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

}  // namespace

FormatPlan plan_of(const VideoSettings& settings) {
  switch (settings.format) {
    case VideoFormat::mp4: return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
    case VideoFormat::apng: return {"apng", "apng", AV_PIX_FMT_PAL8};
    case VideoFormat::webm: break;
  }
  return {"webm", "libvpx-vp9", AV_PIX_FMT_GBRP};
}

std::string av_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::string cannot_write(const std::string& path, const std::string& why) {
  return "cannot write " + quoted(path, quoted_path_most) + ": " + why;
}

bool videos_made() { return true; }

bool video_format_of(const std::string& path, VideoFormat& format) {
  const std::size_t dot = path.rfind('.');
  const std::size_t slash = path.rfind('/');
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

bool begin_video(VideoFile& video, const std::string& path, const VideoSettings& settings,
                 bool as_new, std::string& error) {
  video = VideoFile{};
  video.settings = settings;
  av_log_set_level(AV_LOG_QUIET);
  if (!begin_replacing(path, video.out, error, as_new)) return false;
  video.encoding = new VideoEncoding;
  video.packets = packet_file(video.out);
  if (!video.packets) {
    error = cannot_write(path, std::string("no file for its frames: ") + std::strerror(errno));
    abandon_video(video);
    return false;
  }
  if (!open_encoder(video, error)) {
    abandon_video(video);
    return false;
  }
  return true;
}

bool video_failed(const VideoFile& video) { return !video.failure.empty(); }

std::int64_t video_bytes(const VideoFile& video) { return video.packet_bytes; }

bool finish_video(VideoFile& video, std::int64_t end, const VideoTags& tags, std::string& error) {
  if (!video_failed(video) && video.frames == 0) video.failure = cannot_write(video.out.path, "it has no frames");
  if (!video_failed(video)) {
    const int flushed = avcodec_send_frame(video.encoding->context, nullptr);
    if (flushed < 0) video.failure = cannot_write(video.out.path, "encoding failed: " + av_error_text(flushed));
    else drain_encoder(video);
  }
  if (!video_failed(video) && std::fflush(video.packets) != 0) {
    video.failure = cannot_write(video.out.path, std::strerror(errno));
  }
  if (!video_failed(video)) {
    const std::string failure = mux(video, end, tags);
    if (!failure.empty()) {
      const int cause = video.out.write_error;
      video.failure = cannot_write(video.out.path, cause != 0 ? std::strerror(cause) : failure);
    }
  }
  if (video_failed(video)) {
    error = video.failure;
    abandon_video(video);
    return false;
  }
  std::fclose(video.packets);
  video.packets = nullptr;
  free_encoding(video);
  return finish_replacing(video.out, error);
}

void abandon_video(VideoFile& video) {
  free_encoding(video);
  if (video.packets) std::fclose(video.packets);
  video.packets = nullptr;
  abandon_replacing(video.out);
}
