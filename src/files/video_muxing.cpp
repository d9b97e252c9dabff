// A video's file, written at the end from the packets kept: libavformat's output into the
// file, the tags, and the animated PNG's header with the texts of our PNG files.
extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/png_crc.h"
#include "files/video_encoding.h"

namespace {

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

}  // namespace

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
