// Animated GIF files: every frame as written, read back as a viewer shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/gif_file.h"
#include "support/gif_frames.h"

namespace {

namespace fs = std::filesystem;

// Writes animations with begin_animation, add_frame and finish_animation, in that order, then
// decodes the files and compares pixels and delays. Times go in as milliseconds from the start,
// while a GIF holds delays in hundredths of a second. How long a frame shows follows from the
// start of the next one, or from the end time for the last. Tests work in a folder of their own,
// which fresh_folder deletes and makes again, so files of an earlier run can't change which name
// is free or what is left behind.
fs::path fresh_folder(const std::string& name) {
  fs::path folder = fs::path(VORELINT_TEST_OUTPUT) / "gif_file" / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

std::vector<std::uint8_t> filled(int color) {
  return std::vector<std::uint8_t>(gif_width * gif_height, static_cast<std::uint8_t>(color));
}

struct TimedFrame {
  // One palette index a pixel, row by row: the pixel at x, y is at y * gif_width + x.
  std::vector<std::uint8_t> colors;
  std::int64_t at;
};

// Writes the frames, the last one shown until end; the file read back.
GifFrames written(const std::string& path, const std::vector<TimedFrame>& frames, std::int64_t end) {
  GifAnimation animation;
  std::string error;
  // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
  // value.
  EXPECT_TRUE(begin_animation(animation, path, false, error)) << error;
  for (const TimedFrame& frame : frames) add_frame(animation, frame.colors.data(), frame.at);
  EXPECT_TRUE(finish_animation(animation, end, error)) << error;
  std::optional<GifFrames> read = read_gif_frames(path);
  EXPECT_TRUE(read.has_value()) << path;
  // An unreadable file gives an empty GifFrames, so callers check the number of frames before they
  // index into them.
  return read.value_or(GifFrames{});
}

// Every colour, a single pixel changed, a changed rectangle that holds unchanged pixels
// of every colour, a frame that changes nothing, and a colour 0 drawn over another.
std::vector<TimedFrame> changing_frames() {
  std::vector<TimedFrame> frames;
  std::vector<std::uint8_t> colors(gif_width * gif_height);
  // Runs of seven pixels a colour, repeating after 112 pixels. A row of 640 is five repeats and 80
  // pixels, so the next row starts elsewhere in the pattern.
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = static_cast<std::uint8_t>((i / 7) % 16);
  frames.push_back({colors, 0});
  // This pixel had colour 11 (639 / 7 = 91, and 91 % 16 = 11), so 15 is a real change.
  colors[639] = 15;  // the top right corner
  frames.push_back({colors, 40});
  for (int y = 100; y < 300; y += 3) {
    // Steps of 5 in x run through all 16 colours, since 5 and 16 share no factor. The pixels
    // between keep the first frame's pattern.
    for (int x = 50; x < 600; x += 5) colors[y * gif_width + x] = static_cast<std::uint8_t>(x % 16);
  }
  frames.push_back({colors, 60});
  frames.push_back({colors, 1000});
  // The bottom left pixel had colour 2 (306,560 / 7 = 43,794, and 43,794 % 16 = 2). Colour 0 must
  // come back as a colour drawn, not as a pixel left as it was.
  colors[479 * gif_width] = 0;
  frames.push_back({colors, 1020});
  return frames;
}

TEST(GifFile, EveryFrameReadsBackAsItWasGivenWithItsDelay) {
  const std::vector<TimedFrame> frames = changing_frames();
  GifFrames read = written((fresh_folder("frames") / "a.gif").string(), frames, 4020);
  EXPECT_EQ(read.width, 640);
  EXPECT_EQ(read.height, 480);
  EXPECT_TRUE(read.loops);
  ASSERT_EQ(read.frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(read.frames[i].colors, frames[i].colors) << i;
  // The gaps between the starts 0, 40, 60, 1000 and 1020 and the end at 4020, divided by ten: the
  // third frame shows for 940 ms, which is 94.
  EXPECT_EQ(read.delays, (std::vector<int>{4, 2, 94, 2, 300}));
  // The table read back may hold more than 16 entries, but fewer would put the loop past its end.
  ASSERT_GE(read.colors.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(read.colors[i].red, palette[i].red) << i;
    EXPECT_EQ(read.colors[i].green, palette[i].green) << i;
    EXPECT_EQ(read.colors[i].blue, palette[i].blue) << i;
  }
}

TEST(GifFile, FramesCloserThanTwoHundredthsStillShowForTwo) {
  GifFrames read = written((fresh_folder("close") / "a.gif").string(),
                           {{filled(1), 0}, {filled(2), 5}, {filled(3), 9}}, 10);
  // The gaps are 5, 4 and 1 ms, and each is raised to 2 hundredths. No frame is dropped or merged,
  // so the file plays for 60 ms although the end was given as 10.
  EXPECT_EQ(read.delays, (std::vector<int>{2, 2, 2}));
  ASSERT_EQ(read.frames.size(), 3u);
  EXPECT_EQ(read.frames[2].colors, filled(3));
}

TEST(GifFile, AFrameLongerThanGifsLongestDelayGoesOnInFramesThatChangeNothing) {
  GifFrames read = written((fresh_folder("long") / "a.gif").string(),
                           {{filled(4), 0}, {filled(5), 1000}}, 1000 + 700'000);
  // A GIF delay has 16 bits, so 65,535 is the longest. The second frame lasts 700,000 ms, or
  // 70,000 hundredths: 65,535 in its own frame and the other 4,465 in an added one with the same
  // picture.
  EXPECT_EQ(read.delays, (std::vector<int>{100, 65535, 4465}));
  ASSERT_EQ(read.frames.size(), 3u);
  EXPECT_EQ(read.frames[1].colors, filled(5));
  EXPECT_EQ(read.frames[2].colors, filled(5));
}

TEST(GifFile, ANewAnimationTakesAnotherNameBesideAnExistingFile) {
  const fs::path folder = fresh_folder("new");
  const std::string path = (folder / "a.gif").string();
  written(path, {{filled(6), 0}}, 100);
  GifAnimation animation;
  std::string error;
  // With true, a taken name makes the animation choose a free one. The name in use is then in
  // animation.out.path and no longer in path.
  ASSERT_TRUE(begin_animation(animation, path, true, error)) << error;
  add_frame(animation, filled(7).data(), 0);
  ASSERT_TRUE(finish_animation(animation, 100, error)) << error;
  EXPECT_EQ(animation.out.path, (folder / "a-2.gif").string());
  EXPECT_EQ(read_gif_frames(path)->frames.at(0).colors, filled(6));
  EXPECT_EQ(read_gif_frames(animation.out.path)->frames.at(0).colors, filled(7));
}

TEST(GifFile, AnUnwritableFolderFailsAtOnceAndAnAbandonedOneLeavesNothing) {
  const fs::path folder = fresh_folder("fail");
  GifAnimation animation;
  std::string error;
  // The missing folder is not created, and the failure comes from the beginning, before a frame is
  // given.
  EXPECT_FALSE(begin_animation(animation, (folder / "missing" / "a.gif").string(), false, error));
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
  ASSERT_TRUE(begin_animation(animation, (folder / "a.gif").string(), false, error)) << error;
  add_frame(animation, filled(1).data(), 0);
  abandon_animation(animation);
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
