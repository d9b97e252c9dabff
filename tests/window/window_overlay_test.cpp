// The window's own notes as its keys leave them: the speed, a pause for as long as it
// lasts, what the captures say (a screenshot saved or refused), each for two seconds;
// the full screen with how to leave it for longer; the keys' note from F1 to the next
// key; the closing screen held in the window; the key that shows the window's keys in
// the title for its first seconds or until a key.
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
  EXPECT_EQ(face.note, "paused (Shift+F11 goes on)");
  attend_to_notes(face, {}, now + seconds(60));
  EXPECT_EQ(face.note, "paused (Shift+F11 goes on)") << "a pause is noted while it lasts";
  EXPECT_EQ(next_note_change(face), PaceClock::time_point::max());
  command(face, FaceCommand::slower, WindowCommand::slower, now + seconds(61));
  EXPECT_EQ(face.note, "1,000,000 points per second");
  attend_to_notes(face, {}, now + seconds(63));
  EXPECT_EQ(face.note, "paused (Shift+F11 goes on)") << "the pause's note comes back";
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

TEST(WindowOverlay, TheTitleNamesTheKeysKeyForItsFirstSecondsOrUntilAKey) {
  FaceCommon common;
  WindowState face;
  face.common = &common;
  EXPECT_EQ(window_title(face), "VORELINT");
  const PaceClock::time_point now = PaceClock::now();
  start_key_hints(face, now);
  // Short, so that no window manager cuts it: the key that shows the others.
  EXPECT_EQ(window_title(face), "VORELINT - F1 shows the window's keys");
  EXPECT_FALSE(attend_to_notes(face, {}, now + seconds(9)));
  EXPECT_TRUE(attend_to_notes(face, {}, now + seconds(10))) << "the title changes once";
  EXPECT_FALSE(attend_to_notes(face, {}, now + seconds(11)));
  EXPECT_EQ(window_title(face), "VORELINT");

  start_key_hints(face, PaceClock::now());
  end_key_hints(face);  // a key was pressed
  EXPECT_EQ(window_title(face), "VORELINT");
}

// Where the margin names the keys (1920 x 1080) it goes on naming them; where the picture
// takes the whole screen (1024 x 768) a note over its corner says how to leave, for six
// seconds, then the key that shows the keys takes its place where there is a margin.
TEST(WindowOverlay, TheFullScreenIsNotedWithHowToLeaveItWhereTheMarginCannotNameTheKeys) {
  FaceCommon common;
  WindowState face;
  face.common = &common;
  const PaceClock::time_point now = PaceClock::now();
  note_full_screen(face, now);
  const NotePlace wide = place_notes(face, 1920, 1080, frame_rect(1920, 1080), now, true);
  ASSERT_TRUE(wide.shown);
  EXPECT_NE(wide.lines[0].find("Alt+Enter full screen"), std::string::npos) << wide.lines[0];
  EXPECT_TRUE(wide.dim) << "the keys in the margin, not a note";
  const FrameRect full = frame_rect(1024, 768);
  const NotePlace leave = place_notes(face, 1024, 768, full, now, true);
  ASSERT_TRUE(leave.shown);
  EXPECT_EQ(leave.lines, std::vector<std::string>{"full screen: Alt+Enter leaves it, F1 shows the keys"});
  EXPECT_EQ(leave.x + leave.width(), full.x + full.width);
  EXPECT_FALSE(leave.dim);
  EXPECT_EQ(next_note_change(face), now + seconds(6));
  attend_to_notes(face, {}, now + milliseconds(5999));
  EXPECT_TRUE(place_notes(face, 1024, 768, full, now + milliseconds(5999), true).shown);
  face.redraw_needed = false;
  attend_to_notes(face, {}, now + seconds(6));
  EXPECT_TRUE(face.redraw_needed);
  EXPECT_FALSE(place_notes(face, 1024, 768, full, now + seconds(6), true).shown);
  // A window a little larger than its picture at 1x, with margins too narrow for the
  // keys: the key that shows them.
  const NotePlace narrow = place_notes(face, 700, 530, frame_rect(700, 530), now + seconds(6), false);
  ASSERT_TRUE(narrow.shown);
  EXPECT_EQ(narrow.lines, std::vector<std::string>{"F1 shows the window's keys"});
}

TEST(WindowOverlay, F1ShowsTheKeysNoteUntilF1OrAKeyOfTheProgram) {
  FaceCommon common;
  WindowState face;
  face.common = &common;
  keys_note_after(face, WindowCommand::show_keys);
  EXPECT_TRUE(face.keys_shown);
  EXPECT_TRUE(face.redraw_needed);
  keys_note_after(face, WindowCommand::show_keys);
  EXPECT_FALSE(face.keys_shown) << "F1 again hides it";
  keys_note_after(face, WindowCommand::show_keys);
  // The window's other keys can be tried while it is read.
  for (WindowCommand other : {WindowCommand::screenshot, WindowCommand::pause, WindowCommand::slower,
                              WindowCommand::toggle_fullscreen}) {
    keys_note_after(face, other);
    EXPECT_TRUE(face.keys_shown) << static_cast<int>(other);
  }
  face.redraw_needed = false;
  keys_note_after(face, WindowCommand::none);
  EXPECT_FALSE(face.keys_shown) << "a key of the program hides it";
  EXPECT_TRUE(face.redraw_needed) << "the picture is drawn again without it";
  const NotePlace none = place_notes(face, 640, 480, frame_rect(640, 480), PaceClock::now(), false);
  EXPECT_FALSE(none.shown);
  keys_note_after(face, WindowCommand::show_keys);
  const NotePlace shown = place_notes(face, 640, 480, frame_rect(640, 480), PaceClock::now(), false);
  ASSERT_TRUE(shown.shown);
  EXPECT_EQ(shown.lines, keys_note_lines());
}

TEST(WindowOverlay, TheClosingScreenHeldInTheWindowSaysThatAnyKeyClosesIt) {
  FaceCommon common;
  set_speed_cap(common.loop.speed, 10'000);
  WindowState face;
  face.common = &common;
  const PaceClock::time_point now = PaceClock::now();
  start_key_hints(face, now);
  keys_note_after(face, WindowCommand::show_keys);
  note_closing(face);
  EXPECT_EQ(window_title(face), "VORELINT - any key closes the window");
  EXPECT_FALSE(face.keys_shown);
  EXPECT_EQ(face.note, "any key closes the window");
  attend_to_notes(face, {}, now + seconds(600));
  EXPECT_EQ(face.note, "any key closes the window") << "for as long as it lasts";
  // Over the picture on the full screen, which has no title; in the window's margin.
  const NotePlace full = place_notes(face, 1024, 768, frame_rect(1024, 768), now, true);
  ASSERT_TRUE(full.shown);
  EXPECT_EQ(full.lines, std::vector<std::string>{"any key closes the window"});
  EXPECT_FALSE(place_notes(face, 640, 480, frame_rect(640, 480), now, false).shown);
  EXPECT_TRUE(place_notes(face, 1920, 1080, frame_rect(1920, 1080), now, false).shown);
}

}  // namespace
