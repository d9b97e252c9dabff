#pragma once
// Videos read back by FFmpeg's own programs, ffprobe and ffmpeg (Debian's ffmpeg package),
// not by the library that wrote them: their streams, frame times and tags, and their
// frames decoded to 24-bit RGB one at a time; and a frame compared with a picture of the
// screen, every pixel enlarged to scale x scale.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "screen/picture.h"

// Whether ffprobe and ffmpeg are there to read videos with.
bool have_ffmpeg_tools();

struct VideoProbe {
  std::string codec;   // "vp9", "h264", "apng"
  std::string pixels;  // "yuv420p", "gbrp", "pal8"
  int width = 0, height = 0;
  std::vector<double> frame_times;  // each frame's presentation time, in seconds
  struct Packet {
    long long size;
    bool key;
  };
  std::vector<Packet> packets;      // the stream's, in the order they are stored
  std::map<std::string, std::string> tags;  // the file's (format) tags
  std::string tag(const std::string& name) const {
    const auto found = tags.find(name);
    return found == tags.end() ? "" : found->second;
  }
};
std::optional<VideoProbe> probe_video(const std::string& path);

// The frames of a video as ffmpeg decodes them, in order.
class VideoFrameReader {
 public:
  VideoFrameReader(const std::string& path, int width, int height);
  ~VideoFrameReader();
  // The next frame, width x height x 3 bytes; false after the last.
  bool next(std::vector<std::uint8_t>& rgb);

 private:
  std::FILE* pipe_ = nullptr;
  std::size_t frame_size_;
};

// Whether the frame (RGB at scale) shows the picture (640 x 480 colour numbers), each
// channel of each pixel within `bound` of the picture's colour; on a mismatch writes both
// as PNG files beside each other (NAME-expected.png, NAME-actual.png) in the test output
// folder and says where the largest difference is. That difference, where asked, goes
// into *largest.
::testing::AssertionResult frame_shows(const std::vector<std::uint8_t>& rgb, const Picture& picture,
                                       int scale, int bound, const std::string& name,
                                       int* largest = nullptr);
