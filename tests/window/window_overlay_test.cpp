// The window's own notes as its keys leave them: the speed, a pause for as long as it
// lasts, what the captures say (a screenshot saved or refused), each for two seconds;
// the window's keys in the title for its first seconds or until a key.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "faces/common/face_commands.h"
#include "faces/common/face_loop.h"
#include "faces/common/speed_cap.h"
#include "faces/window/window_notes.h"
#include "faces/window/window_overlay.h"
#include "support/scoped_variable.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

void command(WindowState& face, FaceCommand asked, WindowCommand key, PaceClock::time_point now) {
  note_window_command(face, key, run_face_command(*face.common, asked, now), now);
}

TEST(WindowOverlay, EachKeyOfTheWindowIsNotedForTwoSecondsAndAPauseWhileItLasts) {
    FaceCommon common;
  WindowState face;
  face.common = &common;
  const PaceClock::time_point now = PaceClock::now();
  command(face, FaceCommand::slower, WindowCommand::slower, now);
  EXPECT_EQ(face.note, "1,000,000 points per second");
  EXPECT_EQ(next_note_change(face), now + seconds(2));
  attend_to_notes(face, {}, now + milliseconds(1999));
  EXPECT_EQ(face.note, "1,000,000 points per second");
  face.redraw_needed = false;
  attend_to_notes(face, {}, now + seconds(2));
  EXPECT_EQ(face.note, "");
  EXPECT_TRUE(face.redraw_needed) << "the note's place is drawn again without it";
  command(face, FaceCommand::faster, WindowCommand::faster, now);
  EXPECT_EQ(face.note, "full speed");

  command(face, FaceCommand::pause, WindowCommand::pause, now);
  ASSERT_TRUE(common.loop.paused);
  EXPECT_EQ(face.note, "paused (Pause goes on)");
  attend_to_notes(face, {}, now + seconds(60));
  EXPECT_EQ(face.note, "paused (Pause goes on)") << "a pause is noted while it lasts";
  EXPECT_EQ(next_note_change(face), PaceClock::time_point::max());
  command(face, FaceCommand::slower, WindowCommand::slower, now + seconds(61));
  EXPECT_EQ(face.note, "1,000,000 points per second");
  attend_to_notes(face, {}, now + seconds(63));
  EXPECT_EQ(face.note, "paused (Pause goes on)") << "the pause's note comes back";
  command(face, FaceCommand::pause, WindowCommand::pause, now + seconds(64));
  EXPECT_EQ(face.note, "going on");
  attend_to_notes(face, {}, now + seconds(66));
  EXPECT_EQ(face.note, "");
  }

TEST(WindowOverlay, WhatTheCapturesSayIsNotedOnceEach) {
  // The screenshot goes into a pictures folder of the test's own.
  const fs::path top = fs::path(VORELINT_TEST_OUTPUT) / "window_overlay" / std::to_string(getpid());
  fs::remove_all(top);
  fs::create_directories(top / "config");
  std::ofstream(top / "config" / "user-dirs.dirs")
      << "XDG_PICTURES_DIR=\"" << (top / "Pictures").string() << "\"\n";
  ScopedVariable config("XDG_CONFIG_HOME", (top / "config").c_str());
  FaceCommon common;
  WindowState face;
  face.common = &common;
  const PaceClock::time_point now = PaceClock::now();
  command(face, FaceCommand::screenshot, WindowCommand::screenshot, now);
  ASSERT_EQ(face.note.rfind("saved ", 0), 0u) << face.note;
  EXPECT_EQ(face.note, common.captures.note);
  attend_to_notes(face, attend_to_captures(common, now + seconds(2), true), now + seconds(2));
  EXPECT_EQ(face.note, "");
  attend_to_notes(face, attend_to_captures(common, now + seconds(3), true), now + seconds(3));
  EXPECT_EQ(face.note, "") << "a note already shown is not shown again";
  fs::remove_all(top);
}

TEST(WindowOverlay, TheTitleNamesTheWindowsKeysForItsFirstSecondsOrUntilAKey) {
    FaceCommon common;
  WindowState face;
  face.common = &common;
  EXPECT_EQ(window_title(face), "VORELINT");
  const PaceClock::time_point now = PaceClock::now();
  start_key_hints(face, now);
  const std::string named = window_title(face);
  for (const std::string& hint : window_key_hints) {
    EXPECT_NE(named.find(hint), std::string::npos) << named;
  }
  EXPECT_EQ(named.rfind("VORELINT - Ctrl+F5 screenshot, ", 0), 0u) << named;
  EXPECT_FALSE(attend_to_notes(face, {}, now + seconds(9)));
  EXPECT_TRUE(attend_to_notes(face, {}, now + seconds(10))) << "the title changes once";
  EXPECT_FALSE(attend_to_notes(face, {}, now + seconds(11)));
  EXPECT_EQ(window_title(face), "VORELINT");

  start_key_hints(face, PaceClock::now());
  end_key_hints(face);  // a key was pressed
  EXPECT_EQ(window_title(face), "VORELINT");
}

}  // namespace
