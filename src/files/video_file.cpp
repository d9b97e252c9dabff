// A video file begun, finished or abandoned, with FFmpeg's libraries (in the media module).
#include "files/video_file.h"

#include <cerrno>
#include <cstring>

#include "files/video_encoding.h"
#include "screen/quoted.h"

// Carries a video from an opened output to a finished file or to nothing. begin_video opens the
// output, the packet file and the encoder in that order; finish_video drains the encoder, muxes
// the kept packets and closes the output. During finishing, the first reason for failure stays in
// video.failure and makes the later steps be skipped. Once the output is open, failures in both
// functions are cleaned up by abandon_video.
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

bool begin_video(VideoFile& video, const std::string& path, const VideoSettings& settings,
                 bool as_new, std::string& error) {
  // Pointers still held from an earlier video are overwritten, not freed, so that one must be
  // finished or abandoned first.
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

bool finish_video(VideoFile& video, std::int64_t end, const VideoTags& tags, std::string& error) {
  if (!video_failed(video) && video.frames == 0) video.failure = cannot_write(video.out.path, "it has no frames");
  if (!video_failed(video)) {
    // A null frame tells the encoder that no more come; drain_encoder then collects the packets it
    // still held back.
    const int flushed = avcodec_send_frame(video.encoding->context, nullptr);
    if (flushed < 0) video.failure = cannot_write(video.out.path, "encoding failed: " + av_error_text(flushed));
    else drain_encoder(video);
  }
  // mux reads the packets back from this same stream, so a write error still hidden in its buffer
  // has to show here.
  if (!video_failed(video) && std::fflush(video.packets) != 0) {
    video.failure = cannot_write(video.out.path, std::strerror(errno));
  }
  if (!video_failed(video)) {
    const std::string failure = mux(video, end, tags);
    if (!failure.empty()) {
      // write_out reports every failed write as EIO; the errno kept in the output, when set, gives
      // the real cause.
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
  // Only now, since mux still reads the encoder's context and header.
  free_encoding(video);
  return finish_replacing(video.out, error);
}

void abandon_video(VideoFile& video) {
  free_encoding(video);
  if (video.packets) std::fclose(video.packets);
  video.packets = nullptr;
  abandon_replacing(video.out);
}
