#include "files/video_file.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include "files/png_crc.h"
#include "screen/quoted.h"
#include "screen/picture.h"
#include "screen/screen.h"

struct VideoEncoding {
  AVCodecContext* context = nullptr;
  AVFrame* frame = nullptr;        // in the encoder's pixel format
  SwsContext* convert = nullptr;   // from the enlarged RGB picture to it (not for PAL8)
  std::vector<std::uint8_t> rgb;   // the enlarged picture, 3 bytes a pixel
  AVPacket* packet = nullptr;
  std::string header;              // the stream's header, where a packet brought it
};

namespace {

// What each format is made of.
struct FormatPlan {
  const char* muxer;
  const char* encoder;
  AVPixelFormat pixels;
};

FormatPlan plan_of(const VideoSettings& settings) {
  switch (settings.format) {
    case VideoFormat::mp4: return {"mp4", "libx264", AV_PIX_FMT_YUV420P};
    case VideoFormat::apng: return {"apng", "apng", AV_PIX_FMT_PAL8};
    case VideoFormat::webm: break;
  }
  return {"webm", "libvpx-vp9", AV_PIX_FMT_GBRP};
}

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

std::string av_error_text(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

std::string cannot_write(const std::string& path, const std::string& why) {
  return "cannot write " + quoted(path, quoted_path_most) + ": " + why;
}

// --- The packets kept until the end: each a head, then its bytes.

struct PacketHead {
  std::int64_t pts;
  std::int64_t dts;
  std::int32_t flags;
  std::int32_t size;
};

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A file without a name for the packets: in the video's folder, where it can be made
// there, else in the temporary folder. It goes away with the program, however it ends.
std::FILE* packet_file(const ReplacedFile& out) {
  if (!out.in_place) {
    const int fd = open(folder_of(out.target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) {
      if (std::FILE* file = fdopen(fd, "w+b")) return file;
      close(fd);
    }
  }
  return std::tmpfile();
}

bool keep_packet(VideoFile& video, const AVPacket& packet) {
  if (video.write_error != 0) return false;
  // The animated PNG's encoder gives its header (IHDR, PLTE) with the first frame.
  std::size_t size = 0;
  if (const std::uint8_t* header = av_packet_get_side_data(&packet, AV_PKT_DATA_NEW_EXTRADATA, &size)) {
    video.encoding->header.assign(reinterpret_cast<const char*>(header), size);
  }
  const PacketHead head{packet.pts, packet.dts, packet.flags, packet.size};
  if (std::fwrite(&head, sizeof head, 1, video.packets) != 1 ||
      std::fwrite(packet.data, 1, static_cast<std::size_t>(packet.size), video.packets) !=
          static_cast<std::size_t>(packet.size)) {
    video.write_error = errno != 0 ? errno : EIO;
    video.failure = cannot_write(video.out.path, std::strerror(video.write_error));
    return false;
  }
  video.packet_bytes += static_cast<std::int64_t>(sizeof head) + packet.size;
  if (packet.flags & AV_PKT_FLAG_KEY) {
    video.key_at_bytes = video.packet_bytes;
    video.key_asked = false;
  }
  return true;
}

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

// --- The encoder.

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
  e.rgb.resize(static_cast<std::size_t>(context->width) * context->height * 3);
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
  av_packet_free(&e.packet);
  sws_freeContext(e.convert);
  delete video.encoding;
  video.encoding = nullptr;
}

// The frame, each pixel enlarged to a square of scale x scale, into the encoder's frame.
bool fill_frame(VideoFile& video, const std::uint8_t* colors) {
  VideoEncoding& e = *video.encoding;
  AVFrame* frame = e.frame;
  if (av_frame_make_writable(frame) < 0) return false;
  const int scale = video_scale(video.settings);
  const int width = frame->width;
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
      stride = static_cast<std::ptrdiff_t>(width) * 3;
      line = e.rgb.data() + y * scale * stride;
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
  const std::uint8_t* planes[1] = {e.rgb.data()};
  const int strides[1] = {width * 3};
  return sws_scale(e.convert, planes, strides, 0, frame->height, frame->data, frame->linesize) ==
         frame->height;
}

// --- The file, written at the end.

// The bytes that libavformat writes go to the file; it seeks where the file is regular.
int write_out(void* opaque, std::uint8_t* bytes, int size) {
  auto* out = static_cast<ReplacedFile*>(opaque);
  return write_bytes_to(*out, bytes, static_cast<std::size_t>(size)) ? size : AVERROR(EIO);
}

std::int64_t seek_out(void* opaque, std::int64_t offset, int whence) {
  auto* out = static_cast<ReplacedFile*>(opaque);
  if (whence & AVSEEK_SIZE) return -1;
  if (std::fflush(out->file) != 0 || fseeko(out->file, offset, whence & ~AVSEEK_FORCE) != 0) {
    return AVERROR(errno);
  }
  return ftello(out->file);
}

// A PNG chunk: its length, type, data and CRC.
std::string png_chunk(const char* type, const std::string& data) {
  std::string chunk(4, '\0');
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int i = 0; i < 4; ++i) chunk[i] = static_cast<char>(length >> (24 - 8 * i));
  chunk += type;
  chunk += data;
  const auto* typed = reinterpret_cast<const std::uint8_t*>(chunk.data() + 4);
  const std::uint32_t crc = png_crc(0, typed, 4 + data.size());
  for (int i = 0; i < 4; ++i) chunk += static_cast<char>(crc >> (24 - 8 * i));
  return chunk;
}

// The texts of a PNG file of ours (see picture_keys.h), for the animated PNG's header.
std::string png_texts(const PictureKeys& keys) {
  std::string texts = png_chunk("tEXt", std::string(software_keyword) + '\0' + software_name());
  if (!keys) return texts;
  const std::string keyword = std::string(keys_keyword) + '\0';
  if (keys_in_plain_text(*keys)) return texts + png_chunk("tEXt", keyword + *keys);
  // Not compressed, no language, no translated keyword.
  return texts + png_chunk("iTXt", keyword + std::string("\0\0\0\0", 4) + *keys);
}

// The animated PNG's header, as the encoder made it, with the texts and, for a file that
// cannot be gone back into, the number of frames, which the muxer would leave open.
bool set_png_header(AVCodecParameters* parameters, std::string header, const PictureKeys& keys,
                    int frames, bool sequential) {
  header += png_texts(keys);
  if (sequential) {
    std::string control(8, '\0');
    for (int i = 0; i < 4; ++i) control[i] = static_cast<char>(static_cast<std::uint32_t>(frames) >> (24 - 8 * i));
    header += png_chunk("acTL", control);  // plays 0: for ever
  }
  av_freep(&parameters->extradata);
  parameters->extradata = static_cast<std::uint8_t*>(av_mallocz(header.size() + AV_INPUT_BUFFER_PADDING_SIZE));
  if (!parameters->extradata) return false;
  std::memcpy(parameters->extradata, header.data(), header.size());
  parameters->extradata_size = static_cast<int>(header.size());
  return true;
}

void set_tags(AVFormatContext* format, const VideoTags& tags) {
  av_dict_set(&format->metadata, "comment", software_name(), 0);
  if (tags.keys) av_dict_set(&format->metadata, video_keys_tag, tags.keys->c_str(), 0);
  if (tags.dropped >= 0) {
    av_dict_set(&format->metadata, video_dropped_tag, std::to_string(tags.dropped).c_str(), 0);
  }
}

bool read_packet(std::FILE* file, AVPacket* packet, bool& done) {
  PacketHead head{};
  if (std::fread(&head, sizeof head, 1, file) != 1) {
    done = std::feof(file) != 0;
    return done;
  }
  if (head.size < 0 || av_new_packet(packet, head.size) < 0 ||
      std::fread(packet->data, 1, static_cast<std::size_t>(head.size), file) !=
          static_cast<std::size_t>(head.size)) {
    return false;
  }
  packet->pts = head.pts;
  packet->dts = head.dts;
  packet->flags = head.flags;
  return true;
}

struct Muxing {
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVPacket* packet = nullptr;
  AVPacket* next = nullptr;
  ~Muxing() {
    av_packet_free(&packet);
    av_packet_free(&next);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
    avformat_free_context(format);
  }
};

// Writes the packets kept, each shown until the next, the last until end; "" or why not.
std::string write_packets(VideoFile& video, Muxing& m, AVStream* stream, std::int64_t end) {
  const AVRational from = video.encoding->context->time_base;
  bool done = false;
  if (!read_packet(video.packets, m.next, done)) return "its frames cannot be read back";
  while (!done) {
    av_packet_move_ref(m.packet, m.next);
    if (!read_packet(video.packets, m.next, done)) return "its frames cannot be read back";
    const std::int64_t until = done ? std::max(end, m.packet->pts + 1) : m.next->pts;
    m.packet->duration = until - m.packet->pts;
    m.packet->stream_index = stream->index;
    av_packet_rescale_ts(m.packet, from, stream->time_base);
    const int written = av_write_frame(m.format, m.packet);
    av_packet_unref(m.packet);
    if (written < 0) return av_error_text(written);
  }
  return "";
}

// The video made from the packets; "" or why not.
std::string mux(VideoFile& video, std::int64_t end, const VideoTags& tags) {
  Muxing m;
  const bool sequential = video.out.in_place;
  if (avformat_alloc_output_context2(&m.format, nullptr, plan_of(video.settings).muxer, nullptr) < 0) {
    return "FFmpeg has no muxer for it";
  }
  constexpr int buffer_size = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(av_malloc(buffer_size));
  m.io = buffer ? avio_alloc_context(buffer, buffer_size, 1, &video.out, nullptr, write_out,
                                     sequential ? nullptr : seek_out)
                : nullptr;
  m.packet = av_packet_alloc();
  m.next = av_packet_alloc();
  if (!buffer || !m.io || !m.packet || !m.next) {
    av_free(buffer);
    return "out of memory";
  }
  m.io->seekable = sequential ? 0 : AVIO_SEEKABLE_NORMAL;
  m.format->pb = m.io;
  m.format->flags |= AVFMT_FLAG_CUSTOM_IO | AVFMT_FLAG_BITEXACT;
  AVStream* stream = avformat_new_stream(m.format, nullptr);
  if (!stream || avcodec_parameters_from_context(stream->codecpar, video.encoding->context) < 0) {
    return "out of memory";
  }
  stream->time_base = video.encoding->context->time_base;
  if (video.settings.frame_rate > 0) stream->avg_frame_rate = AVRational{video.settings.frame_rate, 1};
  if (video.settings.format == VideoFormat::apng &&
      !set_png_header(stream->codecpar, video.encoding->header, tags.keys, video.frames, sequential)) {
    return "out of memory";
  }
  set_tags(m.format, tags);
  AVDictionary* options = nullptr;
  if (video.settings.format == VideoFormat::mp4) {
    av_dict_set(&options, "movflags",
                sequential ? "use_metadata_tags+frag_keyframe+empty_moov+default_base_moof"
                           : "use_metadata_tags", 0);
  }
  if (video.settings.format == VideoFormat::apng) av_dict_set(&options, "plays", "0", 0);
  int status = avformat_write_header(m.format, &options);
  av_dict_free(&options);
  if (status < 0) return av_error_text(status);
  std::rewind(video.packets);
  std::string failure = write_packets(video, m, stream, end);
  if (!failure.empty()) return failure;
  status = av_write_trailer(m.format);
  avio_flush(m.io);
  if (status < 0 || m.io->error < 0) return av_error_text(status < 0 ? status : m.io->error);
  return "";
}

}  // namespace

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
