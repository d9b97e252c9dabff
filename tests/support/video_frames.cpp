/*
 * Reads videos back through the ffprobe and ffmpeg commands and checks decoded frames against the
 * pictures they should show. probe_video gathers the stream's properties, frame times, packets and
 * tags from ffprobe's text, while VideoFrameReader takes raw frames from a pipe in order. That raw
 * stream has no frame boundaries, so the width and height given to the reader must be the video's
 * own. frame_shows then enlarges the expected picture and measures the largest difference in a
 * channel.
 */
#include "support/video_frames.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "files/png_file.h"
#include "screen/screen.h"

namespace {

// Inside single quotes the shell expands nothing. A quote in the text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Gives an empty string both when the command cannot be started and when it prints nothing. The
// exit status is dropped, so callers judge by the text.
std::string output_of(const std::string& command) {
  std::string output;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[65536];
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, read);
  pclose(pipe);
  return output;
}

// ffprobe's "flat" lines: key="value", the value's \ and " escaped.
std::map<std::string, std::string> flat_entries(const std::string& text) {
  std::map<std::string, std::string> entries;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    // The length check asks for two separate quotes: without it the single quote of key=" would
    // pass as both the opening and the closing one.
    const bool in_quotes = line.size() >= equals + 3 && line[equals + 1] == '"' && line.back() == '"';
    if (!in_quotes) {
      entries[line.substr(0, equals)] = line.substr(equals + 1);
      continue;
    }
    std::string value;
    for (std::size_t i = equals + 2; i + 1 < line.size(); ++i) {
      // Drops the backslash and keeps the character after it, so a\"b gives a"b. The bound stops
      // the skip from landing on the closing quote.
      if (line[i] == '\\' && i + 2 < line.size()) ++i;
      value += line[i];
    }
    entries[line.substr(0, equals)] = value;
  }
  return entries;
}

// Each picture pixel becomes a block of scale by scale: at scale 2, output pixel (5, 3) shows
// picture pixel (2, 1).
std::vector<std::uint8_t> enlarged(const Picture& picture, int scale) {
  const int width = picture.width * scale;
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * picture.height * scale * 3);
  for (int y = 0; y < picture.height * scale; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = palette[picture.colors[(y / scale) * picture.width + x / scale] & 15];
      std::uint8_t* at = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      at[0] = c.red;
      at[1] = c.green;
      at[2] = c.blue;
    }
  }
  return rgb;
}

void write_rgb(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::string bytes;
  if (!encode_rgb_png(width, height, rgb.data(), bytes)) return;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return;
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

}  // namespace

bool have_ffmpeg_tools() {
  return std::system("ffprobe -version >/dev/null 2>&1 && ffmpeg -version >/dev/null 2>&1") == 0;
}

std::optional<VideoProbe> probe_video(const std::string& path) {
  const auto entries = flat_entries(output_of(
      "ffprobe -v error -select_streams v:0 -show_entries "
      "stream=codec_name,pix_fmt,width,height:frame=pts_time:format_tags -of flat " +
      shell_quoted(path)));
  VideoProbe probe;
  const auto at = [&](const std::string& key) {
    const auto found = entries.find(key);
    return found == entries.end() ? std::string() : found->second;
  };
  probe.codec = at("streams.stream.0.codec_name");
  // A file that ffprobe cannot read, or one without video, yields no codec name, and this alone
  // decides that there is no probe. Other missing numbers become 0.
  if (probe.codec.empty()) return std::nullopt;
  probe.pixels = at("streams.stream.0.pix_fmt");
  probe.width = std::atoi(at("streams.stream.0.width").c_str());
  probe.height = std::atoi(at("streams.stream.0.height").c_str());
  for (int i = 0;; ++i) {
    const std::string time = at("frames.frame." + std::to_string(i) + ".pts_time");
    // Frames are numbered from 0, so the first number without a time ends the list.
    if (time.empty()) break;
    probe.frame_times.push_back(std::atof(time.c_str()));
  }
  const auto packets = flat_entries(output_of(
      "ffprobe -v error -select_streams v:0 -show_entries packet=size,flags -of flat " + shell_quoted(path)));
  for (int i = 0;; ++i) {
    const std::string packet = "packets.packet." + std::to_string(i) + ".";
    const auto size = packets.find(packet + "size");
    const auto flags = packets.find(packet + "flags");
    if (size == packets.end() || flags == packets.end()) break;
    // A K among the flags marks a key frame's packet.
    probe.packets.push_back({std::atoll(size->second.c_str()), flags->second.find('K') != std::string::npos});
  }
  const std::string tag_prefix = "format.tags.";
  for (const auto& [key, value] : entries) {
    if (key.compare(0, tag_prefix.size(), tag_prefix) == 0) probe.tags[key.substr(tag_prefix.size())] = value;
  }
  return probe;
}

// rgb24 is three bytes a pixel without padding, so a 640 by 480 frame takes 921600 bytes. If popen
// fails the pipe is null and next returns false at once.
VideoFrameReader::VideoFrameReader(const std::string& path, int width, int height)
    : frame_size_(static_cast<std::size_t>(width) * height * 3) {
  pipe_ = popen(("ffmpeg -v error -i " + shell_quoted(path) + " -f rawvideo -pix_fmt rgb24 -").c_str(), "r");
}

VideoFrameReader::~VideoFrameReader() {
  if (pipe_) pclose(pipe_);
}

// fread waits until a whole frame has come or the stream ends. A short read gives false, and rgb
// then holds no complete frame.
bool VideoFrameReader::next(std::vector<std::uint8_t>& rgb) {
  rgb.resize(frame_size_);
  return pipe_ && std::fread(rgb.data(), 1, frame_size_, pipe_) == frame_size_;
}

::testing::AssertionResult frame_shows(const std::vector<std::uint8_t>& rgb, const Picture& picture,
                                       int scale, int bound, const std::string& name, int* largest_seen) {
  const std::vector<std::uint8_t> expected = enlarged(picture, scale);
  const int width = picture.width * scale;
  const int height = picture.height * scale;
  // The loop below indexes both buffers by the same i, so their sizes must agree first.
  if (expected.size() != rgb.size()) {
    return ::testing::AssertionFailure() << name << ": a frame of " << rgb.size() / 3 << " pixels, not "
                                         << width << " x " << height;
  }
  std::size_t worst = 0;
  int largest = 0;
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const int difference = std::abs(rgb[i] - expected[i]);
    if (difference > largest) {
      largest = difference;
      worst = i;
    }
  }
  // Updated before the verdict, so passing frames count too. It only ever grows, so the caller
  // sets it to a starting value and can pass it for many frames.
  if (largest_seen) *largest_seen = std::max(*largest_seen, largest);
  if (largest <= bound) return ::testing::AssertionSuccess();
  std::filesystem::create_directories(VORELINT_TEST_OUTPUT);
  const std::string base = std::string(VORELINT_TEST_OUTPUT) + "/" + name;
  write_rgb(base + "-expected.png", width, height, expected);
  write_rgb(base + "-actual.png", width, height, rgb);
  // Three bytes make a pixel: with a width of 640, byte 1925 is in pixel 641, which is (1, 1).
  const std::size_t pixel = worst / 3;
  return ::testing::AssertionFailure() << name << ": a channel differs by " << largest << " (at most "
                                       << bound << " allowed) at (" << pixel % width << ", "
                                       << pixel / width << "); see " << base << "-actual.png";
}
