// The packets a video's encoder made, kept until the end in a file without a name: each a
// head, then its bytes.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_destination.h"
#include "files/video_encoding.h"

namespace {

struct PacketHead {
  std::int64_t pts;
  std::int64_t dts;
  std::int32_t flags;
  std::int32_t size;
};

}  // namespace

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
