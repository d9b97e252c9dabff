// What a person asks of the faces: the speed cap and its steps, screenshots and recordings
// of the screen, pause, and the title that tells of them. All without a face, on the
// screen that the memory backend leaves.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "backends/common/capture_names.h"
#include "backends/common/face_commands.h"
#include "backends/common/recorder.h"
#include "backends/common/screenshot.h"
#include "backends/common/speed_cap.h"
#include "files/png_file.h"
#include "screen/picture.h"
#include "support/gif_frames.h"
#include "support/screen_check.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

struct CapStep {
  double cap;
  double slower, faster;  // 0: full speed
};

// The keys step from any cap to the next step below or above it.
const CapStep cap_steps[] = {
    {0, 1'000'000, 0},           {1'000'000, 100'000, 0},   {100'000, 10'000, 1'000'000},
    {10'000, 1'000, 100'000},    {1'000, 1'000, 10'000},    {2'500, 1'000, 10'000},
    {500, 500, 1'000},           {0.5, 0.5, 1'000},         {5'000'000, 1'000'000, 0},
    {100'001, 100'000, 1'000'000},
};

TEST(SpeedCap, TheKeysStepFromAnyCapToTheNextStep) {
  for (const CapStep& c : cap_steps) {
    set_speed_cap(c.cap);
    slow_down();
    EXPECT_EQ(speed_cap(), c.slower) << "slower from " << c.cap;
    set_speed_cap(c.cap);
    speed_up();
    EXPECT_EQ(speed_cap(), c.faster) << "faster from " << c.cap;
  }
  set_speed_cap(0);
}

TEST(SpeedCap, TheTitleShowsAnyCapGrouped) {
  const std::pair<double, const char*> titles[] = {
      {0, "VORELINT"},
      {10'000, "VORELINT - 10,000 points per second"},
      {1'000'000, "VORELINT - 1,000,000 points per second"},
      {0.5, "VORELINT - 0.5 points per second"},
      {1234.5678, "VORELINT - 1,234.568 points per second"},
      {999, "VORELINT - 999 points per second"},
      {0.001, "VORELINT - 0.001 points per second"},
      {1e9, "VORELINT - 1,000,000,000 points per second"},
  };
  for (const auto& [cap, title] : titles) {
    set_speed_cap(cap);
    EXPECT_EQ(speed_title(), title);
  }
  set_speed_cap(0);
}

TEST(SpeedCap, PointsAreDueAtAnyCapAndTheClockIsReadAsOftenAsTheCapNeeds) {
  const PaceClock::time_point start{};
  set_speed_cap(0.5);
  EXPECT_EQ(polls_per_look(), 1);
  restart_pace(start);
  EXPECT_EQ(points_due(1, start) - start, std::chrono::seconds(2));
  set_speed_cap(2'500);
  EXPECT_EQ(polls_per_look(), 2);
  restart_pace(start);
  EXPECT_EQ(points_due(1'000, start) - start, milliseconds(400));
  set_speed_cap(0);
  EXPECT_EQ(polls_per_look(), 1024);
  EXPECT_EQ(points_due(1'000, start), start);
}

TEST(CaptureNames, NamesCarryTheLocalTimeAndTitlesShowThemSafely) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(capture_name("/pictures", 1704164645, "png"), "/pictures/vorelint-20240102-030405.png");
  EXPECT_EQ(capture_name("/", 0, "gif"), "/vorelint-19700101-000000.gif");
  unsetenv("TZ");
  tzset();

  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", "/home/ana", 1);
  EXPECT_EQ(shown_name("/home/ana/Pictures/a.png"), "~/Pictures/a.png");
  EXPECT_EQ(shown_name("/home/anabel/a.png"), "/home/anabel/a.png");
  EXPECT_EQ(shown_name("/tmp/\xD0\x98\xD0\xB7\xD0\xBE/a.png"), "/tmp/\xD0\x98\xD0\xB7\xD0\xBE/a.png");
  EXPECT_EQ(shown_name("/tmp/\x1b]2;x\x07/a.png"), "/tmp/?]2;x?/a.png");
  EXPECT_EQ(shown_name("/tmp/\xC2\x9B" "1/\xFF\xC3/a.png"), "/tmp/?" "?1/?" "?/a.png");
  setenv("HOME", home.c_str(), 1);
}

// The pictures folder is asked once, from xdg-user-dir: the tests of one process share
// it, a folder of the process's own (ctest runs each test in a process of its own, side
// by side), removed at its end.
const fs::path& pictures() {
  static const fs::path folder = [] {
    static const fs::path top =
        fs::path(VORELINT_TEST_OUTPUT) / "captures" / std::to_string(getpid());
    fs::remove_all(top);
    fs::create_directories(top / "config");
    fs::create_directories(top / "Pictures");
    std::ofstream(top / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (top / "Pictures").string() << "\"\n";
    setenv("XDG_CONFIG_HOME", (top / "config").c_str(), 1);
    std::atexit([] { fs::remove_all(top); });
    return top / "Pictures";
  }();
  return folder;
}

// What a screenshot of the screen gives: the file the picture tool writes.
void expect_screenshot_of(const std::string& keys, int height, std::pair<int, int> pixel_shape) {
  run_keys(keys);
  const Picture expected = screen_picture();
  std::string path, error;
  ASSERT_TRUE(save_screenshot(path, error)) << error;
  EXPECT_EQ(fs::path(path).parent_path(), pictures());
  EXPECT_EQ(fs::path(path).filename().string().substr(0, 9), "vorelint-");
  std::optional<Picture> saved = read_png(path);
  ASSERT_TRUE(saved.has_value()) << path;
  EXPECT_EQ(saved->height, height);
  EXPECT_TRUE(same_picture(*saved, expected, "screenshot"));
  std::string tool_picture = (pictures().parent_path() / "tool.png").string();
  ASSERT_TRUE(write_png(tool_picture, expected, error));
  std::ifstream a(path, std::ios::binary), b(tool_picture, std::ios::binary);
  const std::string shot((std::istreambuf_iterator<char>(a)), {}), tool((std::istreambuf_iterator<char>(b)), {});
  if (pixel_shape.first == 0) {
    EXPECT_EQ(shot, tool) << "the graphics screenshot is byte for byte the picture tool's file";
  } else {
    EXPECT_NE(shot.find("pHYs"), std::string::npos);
  }
}

TEST(Screenshot, IsThePictureToolsFileInThePicturesFolderUnderANewName) {
  fs::remove_all(pictures());
  fs::create_directories(pictures());
  expect_screenshot_of("886", 480, {0, 0});
  expect_screenshot_of("86", 400, {6, 5});
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(pictures())) files += entry.is_regular_file();
  EXPECT_EQ(files, 2u);  // the second second never replaces the first
}

TEST(Recorder, FramesAreTheChangedScreensAtMostFiftyASecondAndTheLastOneAtTheStop) {
  const std::string path = (pictures().parent_path() / "recorded.gif").string();
  const PaceClock::time_point t0 = PaceClock::now();
  std::string error;
  run_keys("");
  const Picture start_up = shown_picture();
  ASSERT_TRUE(start_recording(path, false, t0, error)) << error;
  EXPECT_TRUE(recording());
  record_screen(t0, true);                    // a frame
  run_keys("886");
  const Picture figure = shown_picture();
  record_screen(t0 + milliseconds(10), true);  // too soon after the last
  EXPECT_EQ(next_recorded_frame(), t0 + milliseconds(20));
  record_screen(t0 + milliseconds(25), true);  // a frame
  record_screen(t0 + milliseconds(50), true);  // nothing changed
  run_keys("86");
  const Picture closing = shown_picture();
  stop_recording(t0 + milliseconds(60));       // the last frame, however soon
  EXPECT_FALSE(recording());
  RecordingOutcome outcome;
  ASSERT_TRUE(finish_recordings(outcome));
  EXPECT_TRUE(outcome.written) << outcome.error;
  EXPECT_EQ(outcome.path, path);
  EXPECT_EQ(outcome.frames, 3);
  EXPECT_EQ(outcome.dropped, 0);
  std::optional<GifFrames> read = read_gif_frames(path);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->frames.size(), 3u);
  EXPECT_TRUE(same_picture(read->frames[0], start_up, "recorded-start-up"));
  EXPECT_TRUE(same_picture(read->frames[1], figure, "recorded-figure"));
  EXPECT_TRUE(same_picture(read->frames[2], closing, "recorded-closing"));
  EXPECT_EQ(read->delays, (std::vector<int>{2, 4, 2}));
}

::testing::AssertionResult begins(const std::string& text, const std::string& start) {
  if (text.rfind(start, 0) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" does not begin with \"" << start << "\"";
}

TEST(FaceCommands, TheTitleTellsOfPauseRecordingAndWhereTheyWent) {
  fs::remove_all(pictures());
  fs::create_directories(pictures());
  const std::string folder = shown_name(pictures().string());
  run_keys("");
  PaceClock::time_point now = PaceClock::now();
  run_face_command(FaceCommand::pause, now);
  EXPECT_TRUE(paused());
  EXPECT_EQ(face_title(), "VORELINT - paused");
  run_face_command(FaceCommand::screenshot, now);
  EXPECT_TRUE(begins(face_title(), "VORELINT - paused - saved " + folder + "/vorelint-"));
  run_face_command(FaceCommand::pause, now);
  EXPECT_FALSE(paused());
  run_face_command(FaceCommand::record, now);
  EXPECT_TRUE(recording());
  EXPECT_TRUE(begins(face_title(), "VORELINT - recording - saved "));  // the screenshot's note
  attend_to_captures(now, true);
  run_keys("886");
  run_face_command(FaceCommand::record, now + milliseconds(500));
  // The writer finishes on its own; the title then says where the recording went.
  std::string title;
  for (int i = 0; i < 500 && title.find(".gif") == std::string::npos; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
    if (attend_to_captures(now + milliseconds(600), true)) title = face_title();
  }
  EXPECT_NE(title.find("VORELINT - saved " + folder + "/vorelint-"), std::string::npos) << title;
  EXPECT_NE(title.find(".gif (2 frames, 0.5 s)"), std::string::npos) << title;
  // A few seconds on, the note is gone.
  EXPECT_TRUE(attend_to_captures(now + std::chrono::seconds(10), true));
  EXPECT_EQ(face_title(), "VORELINT");
  EXPECT_EQ(finish_captures(0), 0);
}

}  // namespace
