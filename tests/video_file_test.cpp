// The video files' own edge: an encoder that refuses the size it is asked for says so,
// and nothing is left under the name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/video_file.h"

namespace {

namespace fs = std::filesystem;

TEST(VideoFile, AnEncoderThatRefusesTheSizeSaysSoAndLeavesNothing) {
  const fs::path folder = fs::path(VORELINT_TEST_OUTPUT) / "video_file";
  fs::remove_all(folder);
  fs::create_directories(folder);
  // 640 x 480 at 40: 25,600 x 19,200, beyond what VP9 and H.264 take (the programs never
  // ask for more than 8).
  for (const char* name : {"large.webm", "large.mp4"}) {
    const std::string path = (folder / name).string();
    VideoSettings settings;
    video_format_of(path, settings.format);
    settings.scale = 40;
    VideoFile video;
    std::string error;
    EXPECT_FALSE(begin_video(video, path, settings, false, error)) << name;
    EXPECT_NE(error.find("refuses 25600 x 19200"), std::string::npos) << error;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
