// vorelint-shot --video: each frame, decoded by ffmpeg, against the screen of the same keys
// run here and cut at that frame's poll; the frames' times, the keys the file carries,
// --replay of it, and the command lines that are refused.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "screen/key_script.h"
#include "files/picture_keys.h"
#include "screen/picture.h"
#include "shot/shot_run.h"
#include "support/video_frames.h"

namespace {

namespace fs = std::filesystem;

// Ten frames a second at 3,000 points a second: frame k is the screen at poll 300 k + 1.
// The script stops the default figure with x at poll 5,001 and goes on with S: the poll
// after S is poll 5,002 of the run, and the figure's 24,276 points end at poll 24,276.
const std::string script = "886<after 5000>xS";
constexpr std::int64_t x_poll = 5001;
constexpr std::int64_t run_polls = 24276;
constexpr int drawn_frames = 81;  // polls 1, 301, ..., 24,001
constexpr int held_frames = 5;    // --hold 0.5

std::int64_t poll_of_frame(int frame) { return 300 * static_cast<std::int64_t>(frame) + 1; }

// The screen at the poll, as the picture tool draws it for the script cut there; the last
// screen past the end of the run.
Picture screen_at(std::int64_t poll) {
  std::string cut = script;
  if (poll <= x_poll) cut = "886<after " + std::to_string(poll - 1) + ">";
  else if (poll <= run_polls) cut = script + "<after " + std::to_string(poll - x_poll - 1) + ">";
  KeyScript keys = parse_key_script(cut);
  run_scripted(keys.keys, default_max_polls, keys.end_after);
  return shown_picture();
}

std::string slurp(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::string quoted_argument(const std::string& argument) {
  std::string text = "'";
  for (char c : argument) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return text + "'";
}

class ShotVideo : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_ffmpeg_tools()) GTEST_SKIP() << "ffprobe and ffmpeg (Debian's ffmpeg) read the videos";
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::path(VORELINT_TEST_OUTPUT) / "shot_video" / test->name();
    fs::remove_all(folder);
    fs::create_directories(folder / "out");
    picture = (folder / "out" / "out.png").string();
  }

  // The picture tool's status; its standard error in errors.
  int run(const std::vector<std::string>& arguments) {
    std::string command = quoted_argument(VORELINT_SHOT);
    for (const std::string& argument : arguments) command += " " + quoted_argument(argument);
    command += " 2>" + quoted_argument((folder / "stderr").string());
    const int result = std::system(command.c_str());
    errors = slurp(folder / "stderr");
    return WIFEXITED(result) ? WEXITSTATUS(result) : -1;
  }

  fs::path folder;
  std::string picture;
  std::string errors;
};

struct VideoCase {
  const char* name;
  std::vector<std::string> options;
  int scale;
  // The largest difference of a channel allowed: 0 where lossless. The others keep every
  // pixel nearer to its own colour than to any other (less than 42, half the palette's
  // step of 85): measured on these frames, H.264's largest is 16, VP9's 23 at 1x and 16
  // at 2x.
  int bound;
  const char* codec;
  const char* pixels;  // as ffprobe names the stream's; nullptr: not checked
};

const VideoCase video_cases[] = {
    {"lossless.webm", {"--lossless"}, 1, 0, "vp9", "gbrp"},
    {"animated.apng", {}, 1, 0, "apng", nullptr},
    {"figure.mp4", {}, 2, 20, "h264", "yuv420p"},
    {"figure.webm", {}, 1, 27, "vp9", "gbrp"},
    {"figure-2x.webm", {"--scale", "2"}, 2, 20, "vp9", "gbrp"},
};

TEST_F(ShotVideo, EveryFrameIsTheScreenAtItsPollAndTheLastIsThePicture) {
  for (const VideoCase& c : video_cases) {
    SCOPED_TRACE(c.name);
    const std::string video = (folder / "out" / c.name).string();
    std::vector<std::string> arguments = {"--video", video, "--fps", "10", "--speed", "3000",
                                          "--hold", "0.5"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    arguments.insert(arguments.end(), {script, picture});
    ASSERT_EQ(run(arguments), 0) << errors;

    const std::optional<VideoProbe> probe = probe_video(video);
    ASSERT_TRUE(probe.has_value()) << video;
    EXPECT_EQ(probe->codec, c.codec);
    if (c.pixels) {
      EXPECT_EQ(probe->pixels, c.pixels);
    }
    EXPECT_EQ(probe->width, 640 * c.scale);
    EXPECT_EQ(probe->height, 480 * c.scale);
    ASSERT_EQ(probe->frame_times.size(), static_cast<std::size_t>(drawn_frames + held_frames));
    for (std::size_t k = 0; k < probe->frame_times.size(); ++k) {
      EXPECT_NEAR(probe->frame_times[k], static_cast<double>(k) / 10, 0.002) << "frame " << k;
    }

    VideoFrameReader frames(video, 640 * c.scale, 480 * c.scale);
    std::vector<std::uint8_t> rgb;
    int largest = 0;
    for (int k = 0; k < drawn_frames + held_frames; ++k) {
      ASSERT_TRUE(frames.next(rgb)) << "frame " << k << " is missing";
      const Picture expected = screen_at(poll_of_frame(k));
      ASSERT_TRUE(frame_shows(rgb, expected, c.scale, c.bound,
                              std::string("shot-video-") + c.name + "-" + std::to_string(k), &largest))
          << "frame " << k << ", poll " << poll_of_frame(k);
    }
    EXPECT_FALSE(frames.next(rgb)) << "more frames than " << drawn_frames + held_frames;
    std::printf("%s: the largest difference of a channel in its frames: %d\n", c.name, largest);

    // The last screen is the picture's; the file carries its keys, which --replay takes.
    std::string keys, error;
    ASSERT_TRUE(read_picture_keys(video, keys, error)) << error;
    EXPECT_EQ(keys, script);
    if (probe->codec != "apng") {
      EXPECT_EQ(probe->tag("VORELINT_KEYS"), script);
    }
    const std::string again = (folder / "again.png").string();
    ASSERT_EQ(run({"--replay", video, again}), 0) << errors;
    EXPECT_EQ(slurp(again), slurp(picture));
  }
}

// The endless cycle at 900,000 points a second, 30,000 polls a frame: single pixels of
// every colour scattered over the whole disc, the frames that stray most from their
// colours in a WebM (by 25 in these 2 s, measured: each pixel still nearest its own).
// They make 15 MB: a key frame where the frames since the last come to 8 MiB.
TEST_F(ShotVideo, TheEndlessCycleAsWebmKeepsEveryPixelNearestItsColour) {
  const std::string video = (folder / "out" / "endless.webm").string();
  const std::string endless = "222226-426+426";
  constexpr std::int64_t polls = 1800000, polls_a_frame = 30000;
  ASSERT_EQ(run({"--video", video, "--speed", "900000", "--hold", "0",
                 endless + "<after " + std::to_string(polls - 1) + ">x", picture}),
            0)
      << errors;
  constexpr int drawn = static_cast<int>(polls / polls_a_frame);  // polls 1, 30,001, ...
  VideoFrameReader frames(video, 640, 480);
  std::vector<std::uint8_t> rgb;
  int largest = 0;
  for (int k = 0; k <= drawn; ++k) {
    ASSERT_TRUE(frames.next(rgb)) << "frame " << k << " is missing";
    const std::string keys = k < drawn ? endless + "<after " + std::to_string(k * polls_a_frame) + ">"
                                       : endless + "<after " + std::to_string(polls - 1) + ">x";
    KeyScript script = parse_key_script(keys);
    run_scripted(script.keys, default_max_polls, script.end_after);
    ASSERT_TRUE(frame_shows(rgb, shown_picture(), 1, 29, "shot-video-endless-" + std::to_string(k), &largest))
        << "frame " << k;
  }
  EXPECT_FALSE(frames.next(rgb)) << "more frames than " << drawn + 1;
  std::printf("endless.webm: the largest difference of a channel in its frames: %d\n", largest);

  const std::optional<VideoProbe> probe = probe_video(video);
  ASSERT_TRUE(probe.has_value());
  ASSERT_EQ(probe->packets.size(), static_cast<std::size_t>(drawn + 1));
  EXPECT_TRUE(probe->packets[0].key);
  constexpr long long key_bytes = 8 << 20;
  long long since_key = 0;
  int keys = 0;
  for (std::size_t k = 1; k < probe->packets.size(); ++k) {
    if (probe->packets[k].key) {
      ++keys;
      EXPECT_GE(since_key, key_bytes) << "frame " << k;
      EXPECT_LT(since_key, key_bytes + (1 << 20)) << "frame " << k;
      since_key = 0;
    }
    since_key += probe->packets[k].size;
  }
  EXPECT_GE(keys, 1);
}

TEST_F(ShotVideo, BadCommandLinesAndUnwritableVideosAreRefusedBeforeTheRunLeavingNothing) {
  const std::string out = (folder / "out").string();
  const std::string webm = out + "/out.webm";
  struct Refused {
    std::vector<std::string> arguments;
    int status;
    const char* message;
  };
  const Refused refused[] = {
      {{"--video", out + "/out.avi", "886", picture}, 2, "no extension of a video"},
      {{"--video", webm, "--video-format", "avi", "886", picture}, 2, "--video-format needs"},
      {{"--video", out + "/out.mp4", "--lossless", "886", picture}, 2, "never lossless"},
      {{"--fps", "30", "886", picture}, 2, "--fps is for --video"},
      {{"--lossless", "886", picture}, 2, "--lossless is for --video"},
      {{"--describe", picture, "--video", webm}, 2, "--video is not for --describe"},
      {{"--describe", picture, "--fps", "30"}, 2, "--fps is for --video"},
      {{"--describe", picture, "--frame-every", "5"}, 2, "--frame-every is for --gif"},
      {{"--video", webm, "--fps", "0", "886", picture}, 2, "--fps needs"},
      {{"--video", webm, "--speed", "0", "886", picture}, 2, "--speed needs"},
      {{"--video", webm, "--speed", "1.0001", "886", picture}, 2, "--speed needs"},
      {{"--video", webm, "--hold", "-1", "886", picture}, 2, "--hold needs"},
      {{"--video", webm, "--scale", "9", "886", picture}, 2, "--scale needs"},
      {{"--video", webm, "--scale", "1.5", "886", picture}, 2, "--scale needs a whole number from 1 to 8 with --video"},
      {{"--video", picture, "886", picture}, 2, "and the picture are the same file"},
      {{"--video", webm, "--gif", webm, "886", picture}, 2, "and --gif are the same file"},
      {{"--video", out + "/missing/out.webm", "2222226+426", picture}, 4, "No such file or directory"},
  };
  for (const Refused& r : refused) {
    std::string shown;
    for (const std::string& argument : r.arguments) shown += argument + " ";
    EXPECT_EQ(run(r.arguments), r.status) << shown << errors;
    EXPECT_NE(errors.find(r.message), std::string::npos) << shown << errors;
    EXPECT_TRUE(fs::is_empty(out)) << shown;
  }
}

// With a video, --scale sizes the video, and the picture stays the screen's unless --size
// sizes it: the same file as the picture of that --size without a video.
TEST_F(ShotVideo, WithAVideoTheScaleIsTheVideosAndTheSizeThePictures) {
  const std::string apng = (folder / "out" / "scaled.apng").string();
  ASSERT_EQ(run({"--video", apng, "--speed", "1000000", "--hold", "0", "--scale", "3", "886", picture}), 0)
      << errors;
  const std::optional<VideoProbe> probe = probe_video(apng);
  ASSERT_TRUE(probe.has_value());
  EXPECT_EQ(probe->width, 3 * 640);
  EXPECT_EQ(probe->height, 3 * 480);
  const std::string alone = (folder / "alone.png").string();
  ASSERT_EQ(run({"886", alone}), 0) << errors;
  EXPECT_TRUE(slurp(picture) == slurp(alone)) << "the picture of --scale 3 with a video is the screen's";

  ASSERT_EQ(run({"--video", apng, "--speed", "1000000", "--hold", "0", "--scale", "2", "--size", "1920x1440",
                 "886", picture}),
            0)
      << errors;
  ASSERT_EQ(run({"--size", "1920x1440", "886", alone}), 0) << errors;
  const std::string bytes = slurp(picture);
  ASSERT_GE(bytes.size(), 24u);
  EXPECT_EQ(bytes.substr(16, 8), std::string("\0\0\x07\x80\0\0\x05\xa0", 8)) << "a 1920x1440 picture";
  EXPECT_TRUE(bytes == slurp(alone));
  const std::optional<VideoProbe> two = probe_video(apng);
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->width, 2 * 640);
}

TEST_F(ShotVideo, VideoAndGifOfOneRunAreBothWrittenAndAPipeTakesTheFormatAsked) {
  const std::string webm = (folder / "out" / "both.webm").string();
  const std::string gif = (folder / "out" / "both.gif").string();
  ASSERT_EQ(run({"--video", webm, "--lossless", "--speed", "100000", "--gif", gif, "886", picture}), 0)
      << errors;
  std::string keys, error;
  EXPECT_TRUE(read_picture_keys(webm, keys, error)) << error;
  EXPECT_TRUE(read_picture_keys(gif, keys, error)) << error;
  const std::optional<VideoProbe> probe = probe_video(webm);
  ASSERT_TRUE(probe.has_value());
  // 24,276 points at 100,000 a second, 30 frames a second: 8 frames, and 2 s held.
  EXPECT_EQ(probe->frame_times.size(), 8u + 60u);

  // Standard output, a pipe here, is written into as it goes: the MP4 in fragments.
  const std::string piped = (folder / "piped.mp4").string();
  const std::string command = quoted_argument(VORELINT_SHOT) + " --video /dev/stdout --video-format mp4 886 " +
                              quoted_argument(picture) + " | cat >" + quoted_argument(piped);
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_TRUE(read_picture_keys(piped, keys, error)) << error;
  EXPECT_EQ(keys, "886");
  const std::optional<VideoProbe> from_pipe = probe_video(piped);
  ASSERT_TRUE(from_pipe.has_value());
  EXPECT_EQ(from_pipe->codec, "h264");
  EXPECT_EQ(from_pipe->frame_times.size(), 73u + 60u);  // 24,276 points at 10,000 a second
  EXPECT_EQ(run({"--video", "/dev/stdout", "886", picture}), 2);
  EXPECT_NE(errors.find("--video-format"), std::string::npos) << errors;
}

}  // namespace
