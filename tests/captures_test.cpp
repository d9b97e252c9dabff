// What a person asks of the faces: the speed cap and its steps, screenshots and recordings
// of the screen, pause, and the title that tells of them. All without a face, on the
// screen that the memory face leaves.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "faces/common/capture_names.h"
#include "faces/common/face_commands.h"
#include "faces/common/face_loop.h"
#include "faces/common/recorder.h"
#include "faces/common/screenshot.h"
#include "faces/common/speed_cap.h"
#include "files/picture_keys.h"
#include "files/png_file.h"
#include "screen/picture.h"
#include "screen/screen.h"
#include "support/gif_frames.h"
#include "support/screen_check.h"
#include "support/video_frames.h"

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
  FaceCommon common;
  for (const CapStep& c : cap_steps) {
    set_speed_cap(common.loop.speed, c.cap);
    slow_down(common.loop.speed);
    EXPECT_EQ(common.loop.speed.cap, c.slower) << "slower from " << c.cap;
    set_speed_cap(common.loop.speed, c.cap);
    speed_up(common.loop.speed);
    EXPECT_EQ(common.loop.speed.cap, c.faster) << "faster from " << c.cap;
  }
  set_speed_cap(common.loop.speed, 0);
}

// The cap given (vorelint --speed) is a step of its own: the keys come back to it.
TEST(SpeedCap, TheStepsIncludeTheCapGiven) {
  FaceCommon common;
  set_speed_cap(common.loop.speed, 100);
  speed_up(common.loop.speed);
  EXPECT_EQ(common.loop.speed.cap, 1'000);
  slow_down(common.loop.speed);
  EXPECT_EQ(common.loop.speed.cap, 100);
  slow_down(common.loop.speed);
  EXPECT_EQ(common.loop.speed.cap, 100) << "nothing below the cap given";

  set_speed_cap(common.loop.speed, 2'500);
  std::vector<double> down;
  for (speed_up(common.loop.speed), speed_up(common.loop.speed), speed_up(common.loop.speed), speed_up(common.loop.speed); down.size() < 6;) {
    slow_down(common.loop.speed);
    down.push_back(common.loop.speed.cap);
  }
  EXPECT_EQ(down, (std::vector<double>{1'000'000, 100'000, 10'000, 2'500, 1'000, 1'000}));

  set_speed_cap(common.loop.speed, 10'000);  // already a step: no step twice
  slow_down(common.loop.speed);
  EXPECT_EQ(common.loop.speed.cap, 1'000);
  set_speed_cap(common.loop.speed, 0);
  slow_down(common.loop.speed);
  EXPECT_EQ(common.loop.speed.cap, 1'000'000);
  slow_down(common.loop.speed);
  slow_down(common.loop.speed);
  slow_down(common.loop.speed);
  EXPECT_EQ(common.loop.speed.cap, 1'000) << "full speed given: the steps alone";
  set_speed_cap(common.loop.speed, 0);
}

TEST(SpeedCap, TheTitleShowsAnyCapGrouped) {
  FaceCommon common;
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
    set_speed_cap(common.loop.speed, cap);
    EXPECT_EQ(speed_title(common.loop.speed), title);
  }
  set_speed_cap(common.loop.speed, 0);
}

TEST(SpeedCap, PointsAreDueAtAnyCapAndTheClockIsReadAsOftenAsTheCapNeeds) {
  FaceCommon common;
  const PaceClock::time_point start{};
  set_speed_cap(common.loop.speed, 0.5);
  EXPECT_EQ(polls_per_look(common.loop.speed), 1);
  restart_pace(common.loop.speed, start);
  EXPECT_EQ(points_due(common.loop.speed, 1, start) - start, std::chrono::seconds(2));
  set_speed_cap(common.loop.speed, 2'500);
  EXPECT_EQ(polls_per_look(common.loop.speed), 2);
  restart_pace(common.loop.speed, start);
  EXPECT_EQ(points_due(common.loop.speed, 1'000, start) - start, milliseconds(400));
  set_speed_cap(common.loop.speed, 0);
  EXPECT_EQ(polls_per_look(common.loop.speed), 1024);
  EXPECT_EQ(points_due(common.loop.speed, 1'000, start), start);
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
  std::optional<std::string> named;
  ASSERT_TRUE(save_screenshot(pictures_folder(named), path, error)) << error;
  EXPECT_EQ(fs::path(path).parent_path(), pictures());
  EXPECT_EQ(fs::path(path).filename().string().substr(0, 9), "vorelint-");
  std::optional<Picture> saved = read_png(path);
  ASSERT_TRUE(saved.has_value()) << path;
  EXPECT_EQ(saved->height, height);
  EXPECT_TRUE(same_picture(*saved, expected, "screenshot"));
  std::string tool_picture = (pictures().parent_path() / "tool.png").string();
  ASSERT_TRUE(write_png(tool_picture, expected, error, screen_key_script(), screen_description()));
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
  FaceCommon common;
  const std::string path = (pictures().parent_path() / "recorded.gif").string();
  const PaceClock::time_point t0 = PaceClock::now();
  std::string error;
  run_keys("");
  const Picture start_up = shown_picture();
  ASSERT_TRUE(start_recording(common.captures.recorder, path, false, t0, error)) << error;
  EXPECT_TRUE(recording(common.captures.recorder));
  record_screen(common.captures.recorder, t0, true);                    // a frame
  run_keys("886");
  const Picture figure = shown_picture();
  record_screen(common.captures.recorder, t0 + milliseconds(10), true);  // too soon after the last
  EXPECT_EQ(next_recorded_frame(common.captures.recorder), t0 + milliseconds(20));
  record_screen(common.captures.recorder, t0 + milliseconds(25), true);  // a frame
  record_screen(common.captures.recorder, t0 + milliseconds(50), true);  // nothing changed
  run_keys("86");
  const Picture closing = shown_picture();
  stop_recording(common.captures.recorder, t0 + milliseconds(60));       // the last frame, however soon
  EXPECT_FALSE(recording(common.captures.recorder));
  finish_recordings(common.captures.recorder);
  RecordingOutcome outcome;
  ASSERT_TRUE(take_recording_outcome(common.captures.recorder, outcome));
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

// A recording as a video: the same frames at their times in milliseconds, each shown until
// the next; the keys of the screen it ends with, and the frames it dropped, in its tags.
TEST(Recorder, AVideoRecordingHasTheChangedScreensAtTheirTimesAndItsKeysAndDroppedFrames) {
  if (!have_ffmpeg_tools()) GTEST_SKIP() << "ffprobe and ffmpeg (Debian's ffmpeg) read the videos";
  struct Case {
    const char* name;
    int scale;
    // The largest difference of a channel allowed (see shot_video_test.cpp): the
    // encoders' fastest settings, measured on these frames, stray by 22 in H.264 and by
    // 11 in VP9, each pixel still nearer to its own colour than to any other.
    int bound;
  };
  for (const Case& c : {Case{"recorded.webm", 1, 15}, Case{"recorded.mp4", 2, 26}, Case{"recorded.apng", 1, 0}}) {
    SCOPED_TRACE(c.name);
    FaceCommon common;
    const std::string path = (pictures().parent_path() / c.name).string();
    const PaceClock::time_point t0 = PaceClock::now();
    std::string error;
    run_keys("");
    const Picture start_up = shown_picture();
    ASSERT_TRUE(start_recording(common.captures.recorder, path, false, t0, error)) << error;
    record_screen(common.captures.recorder, t0, true);
    run_keys("886");
    const Picture figure = shown_picture();
    record_screen(common.captures.recorder, t0 + milliseconds(25), true);
    run_keys("86");
    const Picture closing = shown_picture();
    stop_recording(common.captures.recorder, t0 + milliseconds(60));
    finish_recordings(common.captures.recorder);
    RecordingOutcome outcome;
    ASSERT_TRUE(take_recording_outcome(common.captures.recorder, outcome));
    ASSERT_TRUE(outcome.written) << outcome.error;
    EXPECT_EQ(outcome.frames, 3);
    const std::optional<VideoProbe> probe = probe_video(path);
    ASSERT_TRUE(probe.has_value()) << path;
    ASSERT_EQ(probe->frame_times.size(), 3u);
    EXPECT_NEAR(probe->frame_times[1] - probe->frame_times[0], 0.025, 0.0015);
    EXPECT_NEAR(probe->frame_times[2] - probe->frame_times[0], 0.060, 0.0015);
    VideoFrameReader frames(path, 640 * c.scale, 480 * c.scale);
    std::vector<std::uint8_t> rgb;
    int largest = 0;
    for (const Picture* expected : {&start_up, &figure, &closing}) {
      ASSERT_TRUE(frames.next(rgb));
      EXPECT_TRUE(frame_shows(rgb, *expected, c.scale, c.bound, std::string("recorded-") + c.name, &largest));
    }
    std::printf("%s: the largest difference of a channel in its frames: %d\n", c.name, largest);
    std::string keys;
    ASSERT_TRUE(read_picture_keys(path, keys, error)) << error;
    EXPECT_EQ(keys, "86");
    if (std::string(c.name) != "recorded.apng") {
      EXPECT_EQ(probe->tag("VORELINT_KEYS"), "86");
      EXPECT_EQ(probe->tag("VORELINT_DROPPED_FRAMES"), "0");
    }
  }
}

// Runs the step on a thread of its own and waits a minute at most: a step that hangs
// (a writer joined while it runs, waiting for the thread that waits for it) ends the
// test process as a failure instead of holding it for good.
template <typename Step>
void within_a_minute(const char* what, Step step) {
  std::packaged_task<void()> task(step);
  std::future<void> done = task.get_future();
  std::thread(std::move(task)).detach();
  if (done.wait_for(std::chrono::minutes(1)) == std::future_status::ready) return;
  ADD_FAILURE() << what << " hangs";
  std::_Exit(1);
}

// Waits for the condition, checked every few milliseconds, a minute at most.
template <typename Condition>
bool comes_true(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(milliseconds(5));
  }
  return true;
}

TEST(Recorder, ARecordingStartedWhileTheLastOneIsSavedRunsAndBothAreWritten) {
  FaceCommon common;
  const std::string first = (pictures().parent_path() / "first.gif").string();
  const std::string second = (pictures().parent_path() / "second.gif").string();
  fs::remove(first);
  fs::remove(second);
  const PaceClock::time_point t0 = PaceClock::now();
  std::string error;
  run_keys("");
  ASSERT_TRUE(start_recording(common.captures.recorder, first, false, t0, error)) << error;
  record_screen(common.captures.recorder, t0, true);
  run_keys("886");
  stop_recording(common.captures.recorder, t0 + milliseconds(100));
  // The first one is written, its outcome not yet taken (the terminal waited for a key)
  // when the next recording starts.
  ASSERT_TRUE(comes_true([&] { return fs::exists(first); }));
  ASSERT_TRUE(start_recording(common.captures.recorder, second, false, t0 + milliseconds(200), error)) << error;
  EXPECT_TRUE(recording(common.captures.recorder));
  RecordingOutcome outcome;
  within_a_minute("taking the first outcome", [&] {
    record_screen(common.captures.recorder, t0 + milliseconds(200), true);
    EXPECT_TRUE(take_recording_outcome(common.captures.recorder, outcome));
  });
  EXPECT_TRUE(outcome.written) << outcome.error;
  EXPECT_EQ(outcome.path, first);
  EXPECT_TRUE(recording(common.captures.recorder));
  run_keys("86");
  record_screen(common.captures.recorder, t0 + milliseconds(300), true);
  within_a_minute("stopping the second", [&] {
    stop_recording(common.captures.recorder, t0 + milliseconds(400));
    finish_recordings(common.captures.recorder);
  });
  ASSERT_TRUE(take_recording_outcome(common.captures.recorder, outcome));
  EXPECT_TRUE(outcome.written) << outcome.error;
  EXPECT_EQ(outcome.path, second);
  EXPECT_FALSE(take_recording_outcome(common.captures.recorder, outcome));
  for (const std::string& path : {first, second}) {
    std::optional<GifFrames> read = read_gif_frames(path);
    ASSERT_TRUE(read.has_value()) << path;
    EXPECT_EQ(read->frames.size(), 2u) << path;
  }
}

int done_pipe = -1;
void tell_done() { [[maybe_unused]] ssize_t ignored = write(done_pipe, "!", 1); }

TEST(Recorder, TheWriterTellsTheFaceWhenItIsDone) {
  FaceCommon common;
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  done_pipe = ends[1];
  common.captures.recorder.wake = tell_done;
  const PaceClock::time_point t0 = PaceClock::now();
  std::string error;
  run_keys("886");
  ASSERT_TRUE(start_recording(common.captures.recorder, (pictures().parent_path() / "told.gif").string(), false, t0, error)) << error;
  record_screen(common.captures.recorder, t0, true);
  stop_recording(common.captures.recorder, t0 + milliseconds(40));
  // A face asleep until something happens: the writer ends its sleep.
  pollfd told{ends[0], POLLIN, 0};
  EXPECT_EQ(poll(&told, 1, 60'000), 1);
  RecordingOutcome outcome;
  EXPECT_TRUE(take_recording_outcome(common.captures.recorder, outcome));
  EXPECT_TRUE(outcome.written) << outcome.error;
  common.captures.recorder.wake = nullptr;
  close(ends[0]);
  close(ends[1]);
}

// A screen of random colours: a GIF frame of some 200 KB, however it is compressed.
void random_screen(std::mt19937& random) {
  for (std::uint8_t& pixel : screen.pixels) pixel = static_cast<std::uint8_t>(random() & 15);
  ++screen.writes;
}

::testing::AssertionResult begins(const std::string& text, const std::string& start) {
  if (text.rfind(start, 0) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" does not begin with \"" << start << "\"";
}

TEST(FaceCommands, TheTitleTellsOfPauseRecordingAndWhereTheyWent) {
  FaceCommon common;
  fs::remove_all(pictures());
  fs::create_directories(pictures());
  const std::string folder = shown_name(pictures().string());
  run_keys("");
  PaceClock::time_point now = PaceClock::now();
  run_face_command(common, FaceCommand::pause, now);
  EXPECT_TRUE(common.loop.paused);
  EXPECT_EQ(face_title(common), "VORELINT - paused");
  run_face_command(common, FaceCommand::screenshot, now);
  EXPECT_TRUE(begins(face_title(common), "VORELINT - paused - saved " + folder + "/vorelint-"));
  run_face_command(common, FaceCommand::pause, now);
  EXPECT_FALSE(common.loop.paused);
  run_face_command(common, FaceCommand::record, now);
  EXPECT_TRUE(recording(common.captures.recorder));
  EXPECT_TRUE(begins(face_title(common), "VORELINT - recording 0 KB - saved "));  // the screenshot's note
  attend_to_captures(common, now, true);
  run_keys("886");
  run_face_command(common, FaceCommand::record, now + milliseconds(500));
  // The writer finishes on its own; the title then says where the recording went.
  std::string title;
  for (int i = 0; i < 500 && title.find(".gif") == std::string::npos; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
    if (attend_to_captures(common, now + milliseconds(600), true).title) title = face_title(common);
  }
  EXPECT_NE(title.find("VORELINT - saved " + folder + "/vorelint-"), std::string::npos) << title;
  EXPECT_NE(title.find(".gif (2 frames, 0.5 s)"), std::string::npos) << title;
  // A few seconds on, the note is gone.
  EXPECT_TRUE(attend_to_captures(common, now + std::chrono::seconds(10), true).title);
  EXPECT_EQ(face_title(common), "VORELINT");
  EXPECT_EQ(finish_captures(common, 0), 0);
}

// A recording of the start-up screen alone: one frame, said in the singular; the note is
// a new one for a face that shows each elsewhere too.
TEST(FaceCommands, ARecordingOfOneFrameSaysSo) {
  FaceCommon common;
  fs::remove_all(pictures());
  fs::create_directories(pictures());
  run_keys("");
  const PaceClock::time_point now = PaceClock::now();
  run_face_command(common, FaceCommand::record, now);
  attend_to_captures(common, now, true);
  EXPECT_EQ(run_face_command(common, FaceCommand::record, now + milliseconds(300)).note,
            "saving the recording");
  std::string title, note;
  int notes = 0;
  for (int i = 0; i < 500 && title.find(".gif") == std::string::npos; ++i) {
    std::this_thread::sleep_for(milliseconds(10));
    const FaceChange change = attend_to_captures(common, now + milliseconds(400), true);
    if (change.title) title = face_title(common);
    if (!change.note.empty()) note = change.note, ++notes;
  }
  EXPECT_NE(title.find(".gif (1 frame, 0.3 s)"), std::string::npos) << title;
  EXPECT_EQ(notes, 1);
  EXPECT_NE(note.find(".gif (1 frame, 0.3 s)"), std::string::npos) << note;
  EXPECT_NE(title.find(note), std::string::npos) << note;
  attend_to_captures(common, now + std::chrono::seconds(10), true);
  EXPECT_EQ(face_title(common), "VORELINT");
  EXPECT_EQ(finish_captures(common, 0), 0);
}

// A key log past its bound: said once in the title, and the screenshot then has no keys.
TEST(FaceCommands, TheTitleSaysWhenTheKeyLogIsFullAndPicturesCarryNoKeys) {
  FaceCommon common;
  fs::remove_all(pictures());
  fs::create_directories(pictures());
  PaceClock::time_point now = PaceClock::now();
  run_keys("886");
  attend_to_captures(common, now, true);
  EXPECT_EQ(face_title(common).find("key log"), std::string::npos);
  run_scripted(std::vector<ScriptedKey>(200000, ScriptedKey{Key{1, 0}}));
  ASSERT_TRUE(key_log_full());
  EXPECT_TRUE(attend_to_captures(common, now, true).title);
  EXPECT_EQ(face_title(common), "VORELINT - the key log is full: pictures from now on carry no keys");
  EXPECT_FALSE(attend_to_captures(common, now, true).title) << "said once";
  run_face_command(common, FaceCommand::screenshot, now);
  EXPECT_NE(face_title(common).find(" without its keys"), std::string::npos) << face_title(common);
  std::string keys, error;
  for (const auto& entry : fs::directory_iterator(pictures())) {
    EXPECT_FALSE(read_picture_keys(entry.path().string(), keys, error)) << keys;
    EXPECT_NE(error.find("a PNG file without keys"), std::string::npos) << error;
  }
  attend_to_captures(common, now + std::chrono::seconds(10), true);
  run_keys("");  // a new run, a new log
  attend_to_captures(common, now + std::chrono::seconds(10), true);
  EXPECT_EQ(face_title(common), "VORELINT");
}

TEST(FaceCommands, TheTitleShowsTheRecordingsSizeAsItGrows) {
  FaceCommon common;
  finish_captures(common, 0);  // whatever a test before left running
  fs::remove_all(pictures());
  fs::create_directories(pictures());
  run_keys("");
  std::mt19937 random(1);
  const PaceClock::time_point t0 = PaceClock::now();
  run_face_command(common, FaceCommand::record, t0);
  EXPECT_EQ(face_title(common), "VORELINT - recording 0 KB");  // before its first frame
  for (int frame = 0; frame < 12; ++frame) {
    random_screen(random);
    attend_to_captures(common, t0 + milliseconds(20 * frame), true);
  }
  ASSERT_TRUE(comes_true([&] { return recorded_bytes(common.captures.recorder) >= 2'000'000; }));
  const std::int64_t written = recorded_bytes(common.captures.recorder);
  EXPECT_TRUE(attend_to_captures(common, t0 + std::chrono::seconds(2), true).title);
  const std::string title = face_title(common);
  double megabytes = 0;
  ASSERT_EQ(std::sscanf(title.c_str(), "VORELINT - recording %lf MB", &megabytes), 1) << title;
  EXPECT_GE(megabytes, 2.0) << title;
  EXPECT_LE(megabytes * 1e6, static_cast<double>(written) + 50'000) << title;
  run_face_command(common, FaceCommand::record, t0 + std::chrono::seconds(3));
  EXPECT_EQ(finish_captures(common, 0), 0);
  for (const auto& entry : fs::directory_iterator(pictures())) {
    EXPECT_GE(static_cast<double>(entry.file_size()), megabytes * 1e6 - 50'000) << entry.path();
  }
}

// In KB below a megabyte, so that the first seconds of a recording do not read "0.0 MB".
TEST(FaceCommands, TheRecordingsSizeReadsInKilobytesMegabytesOrGigabytes) {
  const std::pair<std::int64_t, const char*> sizes[] = {
      {0, "0 KB"},          {800, "1 KB"},          {57'300, "57 KB"},
      {999'499, "999 KB"},  {999'500, "1.0 MB"},    {9'949'999, "9.9 MB"},
      {9'950'000, "10 MB"}, {999'499'999, "999 MB"}, {999'500'000, "1.0 GB"},
      {2'400'000'000, "2.4 GB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(size_text(bytes), text) << bytes;
}

TEST(FaceCommands, ARecordingThatCannotBeWrittenIsSaidLostAtOnce) {
  for (const char* format : {"gif", "webm"}) {
  SCOPED_TRACE(format);
  FaceCommon common;
  common.captures.recorder.format = format;
  finish_captures(common, 0);  // whatever a test before left running
  fs::remove_all(pictures());
  fs::create_directories(pictures());
  run_keys("");
  // Files of this process grow to 300 KB at most, as if the disk were full then.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 300'000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  std::mt19937 random(2);
  PaceClock::time_point now = PaceClock::now();
  run_face_command(common, FaceCommand::record, now);
  ASSERT_TRUE(recording(common.captures.recorder));
  std::string title = face_title(common);
  const bool lost = comes_true([&] {
    random_screen(random);
    now += milliseconds(20);
    if (attend_to_captures(common, now, true).title) title = face_title(common);
    return title.find("recording lost") != std::string::npos;
  });
  setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_TRUE(lost) << title;
  EXPECT_FALSE(recording(common.captures.recorder));
  EXPECT_TRUE(begins(title, "VORELINT - recording lost: cannot write \"" + pictures().string())) << title;
  EXPECT_NE(title.find("File too large"), std::string::npos) << title;
  EXPECT_TRUE(fs::is_empty(pictures()));
  EXPECT_EQ(finish_captures(common, 0), 0);  // said already
  }
}

}  // namespace
