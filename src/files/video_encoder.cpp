// A video's encoder: its settings for each format, the frames given to it, each pixel
// enlarged and converted to its pixels, and the packets it makes taken as they come.
#include <algorithm>
#include <cstring>
#include <string>

#include "files/video_encoding.h"
#include "screen/picture.h"
#include "screen/screen.h"

namespace {

void set_colours(AVCodecContext* context, AVPixelFormat pixels) {
  if (pixels == AV_PIX_FMT_YUV420P) {
    context->color_range = AVCOL_RANGE_MPEG;
    context->colorspace = AVCOL_SPC_BT709;
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_IEC61966_2_1;
  } else if (pixels == AV_PIX_FMT_GBRP) {
    context->color_range = AVCOL_RANGE_JPEG;
    context->colorspace = AVCOL_SPC_RGB;
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_IEC61966_2_1;
  }
}

// VP9's quantizer (0 to 63) for every frame of a WebM, with the loop filter at its
// sharpest. Measured on the endless cycle at 10,000 to 3,000,000 points a second and on
// the default figure, at speeds 6 and 8: at 16 no channel of any pixel strays from its
// colour by more than 26 (half the palette's step is 42); at 20 by 33; at 24 by 85, a
// pixel lost. libvpx's "crf" alone varies the quantizer from frame to frame, and spends
// a quarter more on the same frames.
constexpr int webm_quantizer = 16;
// A WebM's frames since its last key frame before the next: a player seeking decodes
// this much at most, some half a second's work on one processor.
constexpr std::int64_t webm_key_bytes = std::int64_t{8} << 20;

// The encoder's settings: quality that keeps the figure's single pixels, at a speed that
// makes a video faster than it plays.
void encoder_options(const VideoSettings& settings, AVDictionary** options) {
  switch (settings.format) {
    case VideoFormat::mp4:
      av_dict_set(options, "preset", settings.real_time ? "superfast" : "veryfast", 0);
      // Measured on the endless cycle at 2x: at 8 no pixel strays by more than 25 from its
      // colour (at 16, by 65), so that every one is still nearest to its own.
      av_dict_set(options, "crf", "8", 0);
      break;
    case VideoFormat::webm:
      // libvpx's "good" quality makes these frames smaller only at its speeds 2 and
      // below, and then ten times more slowly than "realtime", slower than they play.
      av_dict_set(options, "deadline", "realtime", 0);
      av_dict_set(options, "cpu-used", settings.real_time ? "8" : "6", 0);
      av_dict_set(options, "row-mt", "1", 0);
      av_dict_set(options, "tune-content", "screen", 0);
      // No look-ahead, which "realtime" makes nothing of: each frame's packet comes as it
      // is encoded (see add_video_frame).
      av_dict_set(options, "lag-in-frames", "0", 0);
      // One column of tiles, written in libvpx's own buffer for the frame: libvpx 1.12
      // gives each further column's thread a buffer of width x height bytes, which a
      // column of RGB noise overruns (a screen of random colours does).
      av_dict_set(options, "tile-columns", "0", 0);
      if (settings.lossless) {
        av_dict_set(options, "lossless", "1", 0);
      } else {
        // One quantizer for every frame (see webm_quantizer; qmin and qmax in
        // open_encoder), and the loop filter at its sharpest, which smooths single pixels
        // least.
        av_dict_set(options, "crf", std::to_string(webm_quantizer).c_str(), 0);
        av_dict_set(options, "b", "0", 0);
        av_dict_set(options, "sharpness", "7", 0);
      }
      break;
    case VideoFormat::apng:
      av_dict_set(options, "pred", "none", 0);  // PNG's own advice for indexed colour
      break;
  }
}

}  // namespace

bool open_encoder(VideoFile& video, std::string& error) {
  const VideoSettings& settings = video.settings;
  const FormatPlan plan = plan_of(settings);
  const AVCodec* codec = avcodec_find_encoder_by_name(plan.encoder);
  if (!codec) {
    error = cannot_write(video.out.path, std::string("FFmpeg has no encoder ") + plan.encoder);
    return false;
  }
  VideoEncoding& e = *video.encoding;
  const int scale = video_scale(settings);
  e.context = avcodec_alloc_context3(codec);
  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  if (!e.context || !e.frame || !e.packet) {
    error = cannot_write(video.out.path, "out of memory");
    return false;
  }
  AVCodecContext* context = e.context;
  context->width = shown_width * scale;
  context->height = shown_height * scale;
  context->pix_fmt = plan.pixels;
  context->sample_aspect_ratio = AVRational{1, 1};
  if (settings.frame_rate > 0) {
    context->time_base = AVRational{1, settings.frame_rate};
    context->framerate = AVRational{settings.frame_rate, 1};
    context->gop_size = std::min(settings.frame_rate * 10, 300);
  } else {
    context->time_base = AVRational{1, 1000};
    context->gop_size = 300;
  }
  if (settings.format == VideoFormat::webm) {
    // A key frame of a figure drawn costs as much as the 50 frames that add to it (at
    // 10,000 points a second): one a minute at most (a recording's frames come 50 a
    // second at most), sooner where the frames since the last come to webm_key_bytes.
    context->gop_size = settings.frame_rate > 0 ? settings.frame_rate * 60 : 50 * 60;
    if (!settings.lossless) context->qmin = context->qmax = webm_quantizer;
  }
  // Packets come out in the order they are shown: their durations follow from their times.
  context->max_b_frames = 0;
  // libvpx 1.12's lossless VP9 with threads and a long run between key frames crashes
  // in its own threads: one thread then.
  context->thread_count = settings.lossless ? 1 : settings.threads;
  if (settings.format != VideoFormat::apng) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  set_colours(context, plan.pixels);
  AVDictionary* options = nullptr;
  encoder_options(settings, &options);
  const int opened = avcodec_open2(context, codec, &options);
  av_dict_free(&options);
  if (opened < 0) {
    // The size asked for: a failed open leaves the context's own cleared.
    error = cannot_write(video.out.path, std::string(plan.encoder) + " refuses " +
                                             std::to_string(shown_width * scale) + " x " +
                                             std::to_string(shown_height * scale) + ": " +
                                             av_error_text(opened));
    return false;
  }
  e.frame->format = plan.pixels;
  e.frame->width = context->width;
  e.frame->height = context->height;
  if (av_frame_get_buffer(e.frame, 0) < 0) {
    error = cannot_write(video.out.path, "out of memory");
    return false;
  }
  if (plan.pixels == AV_PIX_FMT_PAL8) return true;
  e.rgb = av_frame_alloc();
  if (!e.rgb) {
    error = cannot_write(video.out.path, "out of memory");
    return false;
  }
  e.rgb->format = AV_PIX_FMT_RGB24;
  e.rgb->width = context->width;
  e.rgb->height = context->height;
  if (av_frame_get_buffer(e.rgb, 0) < 0) {
    error = cannot_write(video.out.path, "out of memory");
    return false;
  }
  e.convert = sws_getContext(context->width, context->height, AV_PIX_FMT_RGB24, context->width,
                             context->height, plan.pixels, SWS_POINT | SWS_ACCURATE_RND, nullptr,
                             nullptr, nullptr);
  if (!e.convert) {
    error = cannot_write(video.out.path, "libswscale cannot convert to the encoder's pixels");
    return false;
  }
  // RGB (full range) into the 4:2:0 of HD video: BT.709, limited range, as tagged.
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(e.convert, bt709, 1, bt709, plan.pixels == AV_PIX_FMT_GBRP ? 1 : 0, 0,
                           1 << 16, 1 << 16);
  return true;
}

void free_encoding(VideoFile& video) {
  if (!video.encoding) return;
  VideoEncoding& e = *video.encoding;
  avcodec_free_context(&e.context);
  av_frame_free(&e.frame);
  av_frame_free(&e.rgb);
  av_packet_free(&e.packet);
  sws_freeContext(e.convert);
  delete video.encoding;
  video.encoding = nullptr;
}

namespace {

// The frame, each pixel enlarged to a square of scale x scale, into the encoder's frame.
bool fill_frame(VideoFile& video, const std::uint8_t* colors) {
  VideoEncoding& e = *video.encoding;
  AVFrame* frame = e.frame;
  if (av_frame_make_writable(frame) < 0) return false;
  const int scale = video_scale(video.settings);
  if (frame->format == AV_PIX_FMT_PAL8) {
    auto* table = reinterpret_cast<std::uint32_t*>(frame->data[1]);
    // The 16 colours, then a transparent one, which the encoder gives the pixels that
    // stay as the frame before left them.
    for (int i = 0; i < 256; ++i) {
      const Rgb c = palette[static_cast<std::size_t>(i & 15)];
      table[i] = 0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
    }
    table[16] = 0;
  }
  for (int y = 0; y < shown_height; ++y) {
    const std::uint8_t* row = colors + static_cast<std::ptrdiff_t>(y) * shown_width;
    std::uint8_t* line;
    std::ptrdiff_t stride;
    if (frame->format == AV_PIX_FMT_PAL8) {
      stride = frame->linesize[0];
      line = frame->data[0] + y * scale * stride;
      for (int x = 0; x < shown_width; ++x) std::memset(line + x * scale, row[x], static_cast<std::size_t>(scale));
    } else {
      stride = e.rgb->linesize[0];
      line = e.rgb->data[0] + y * scale * stride;
      std::uint8_t* at = line;
      for (int x = 0; x < shown_width; ++x) {
        const Rgb c = palette[row[x] & 15];
        for (int i = 0; i < scale; ++i, at += 3) {
          at[0] = c.red;
          at[1] = c.green;
          at[2] = c.blue;
        }
      }
    }
    for (int i = 1; i < scale; ++i) std::memcpy(line + i * stride, line, static_cast<std::size_t>(stride));
  }
  if (frame->format == AV_PIX_FMT_PAL8) return true;
  return sws_scale(e.convert, e.rgb->data, e.rgb->linesize, 0, frame->height, frame->data,
                   frame->linesize) == frame->height;
}

}  // namespace

// Takes what the encoder has ready; false when it failed.
bool drain_encoder(VideoFile& video) {
  VideoEncoding& e = *video.encoding;
  for (;;) {
    const int got = avcodec_receive_packet(e.context, e.packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) {
      video.failure = cannot_write(video.out.path, "encoding failed: " + av_error_text(got));
      return false;
    }
    const bool kept = keep_packet(video, *e.packet);
    av_packet_unref(e.packet);
    if (!kept) return false;
  }
}

void add_video_frame(VideoFile& video, const std::uint8_t* colors, std::int64_t at) {
  if (video_failed(video)) return;
  ++video.frames;
  VideoEncoding& e = *video.encoding;
  if (!fill_frame(video, colors)) {
    video.failure = cannot_write(video.out.path, "out of memory");
    return;
  }
  e.frame->pts = std::max(at, video.last_at + 1);
  video.last_at = e.frame->pts;
  // Where a frame's packet comes after later frames are given, one key frame is asked.
  const bool key_due = video.settings.format == VideoFormat::webm && !video.key_asked &&
                       video.packet_bytes - video.key_at_bytes >= webm_key_bytes;
  if (key_due) video.key_asked = true;
  e.frame->pict_type = key_due ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
  const int sent = avcodec_send_frame(e.context, e.frame);
  if (sent < 0) {
    video.failure = cannot_write(video.out.path, "encoding failed: " + av_error_text(sent));
    return;
  }
  drain_encoder(video);
}
