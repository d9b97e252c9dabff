// The key script in the metadata of a WebM or MP4 file, read back with libavformat.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>

extern "C" {
#include <libavformat/avformat.h>
}

#include "files/video_file.h"
#include "screen/key_log.h"

namespace {

// No file of ours holds more; a little more is allowed, as for the pictures' texts.
constexpr std::size_t longest_keys_tag = key_log_room + 256;

struct Reading {
  std::FILE* file;
  std::string_view first;  // read before the reader started: given to it first
  std::size_t at = 0;
};

int read_in(void* opaque, std::uint8_t* bytes, int size) {
  auto* in = static_cast<Reading*>(opaque);
  if (in->at < in->first.size()) {
    const std::size_t count = std::min(in->first.size() - in->at, static_cast<std::size_t>(size));
    std::memcpy(bytes, in->first.data() + in->at, count);
    in->at += count;
    return static_cast<int>(count);
  }
  const std::size_t count = std::fread(bytes, 1, static_cast<std::size_t>(size), in->file);
  return count == 0 ? AVERROR_EOF : static_cast<int>(count);
}

std::int64_t seek_in(void* opaque, std::int64_t offset, int whence) {
  auto* in = static_cast<Reading*>(opaque);
  if (whence & AVSEEK_SIZE) {
    struct stat status {};
    return fstat(fileno(in->file), &status) == 0 ? status.st_size : -1;
  }
  if (fseeko(in->file, offset, whence & ~AVSEEK_FORCE) != 0) return AVERROR(errno);
  return ftello(in->file);
}

struct Opened {
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  ~Opened() {
    avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

bool is_mp4(std::string_view first) { return first.size() >= 8 && first.substr(4, 4) == "ftyp"; }

}  // namespace

bool read_video_keys(std::FILE* file, const std::string& first_bytes, const std::string& name,
                     std::string& keys, std::string& error) {
  const bool mp4 = is_mp4(first_bytes);
  const char* kind = mp4 ? "an MP4 file" : "a WebM file";
  // A file that can be gone back into is read from its start, and libavformat seeks in
  // it; a pipe is read on, after the bytes already taken.
  const bool seekable = fseeko(file, 0, SEEK_SET) == 0;
  Reading in{file, seekable ? std::string_view() : std::string_view(first_bytes)};
  av_log_set_level(AV_LOG_QUIET);
  Opened opened;
  constexpr int buffer_size = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(av_malloc(buffer_size));
  opened.io = buffer ? avio_alloc_context(buffer, buffer_size, 0, &in, read_in, nullptr,
                                          seekable ? seek_in : nullptr)
                     : nullptr;
  opened.format = avformat_alloc_context();
  if (!opened.io || !opened.format) {
    if (!opened.io) av_free(buffer);
    error = name + ": out of memory";
    return false;
  }
  opened.format->pb = opened.io;
  opened.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  const AVInputFormat* format = av_find_input_format(mp4 ? "mp4" : "matroska");
  const int status = avformat_open_input(&opened.format, nullptr, format, nullptr);
  if (status < 0) {
    error = name + ": " + kind + " that cannot be read";
    return false;
  }
  // Tags for the whole file: without a target (FFmpeg writes them so), or for the movie
  // (Matroska's target 50, which libavformat names MOVIE/...: the page's muxer writes so).
  const AVDictionaryEntry* tag = av_dict_get(opened.format->metadata, video_keys_tag, nullptr, 0);
  if (!tag) {
    tag = av_dict_get(opened.format->metadata, ("MOVIE/" + std::string(video_keys_tag)).c_str(), nullptr, 0);
  }
  if (!tag) {
    error = name + ": " + kind + " without keys (no tag \"" + video_keys_tag +
            "\"): only the videos of vorelint and vorelint-shot carry them";
    return false;
  }
  if (std::strlen(tag->value) > longest_keys_tag) {
    error = name + ": its tag \"" + video_keys_tag + "\" is longer than any key script vorelint writes";
    return false;
  }
  keys = tag->value;
  return true;
}
