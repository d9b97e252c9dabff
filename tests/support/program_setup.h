#pragma once
// Where the unit tests start from: the record with the program's starting values, and a
// fresh screen on the memory face. Header only.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "program/program_state.h"
#include "faces/memory/memory_face.h"
#include "screen/screen.h"
#include "screen/services.h"

// The record as start-up leaves it: the starting figure, random colours, no cycle. Written
// out here rather than taken from start_up, so that a test starting from it does not lean
// on the code it may be checking.
inline ProgramState starting_state() {
  ProgramState s;
  s.center_x = 250;
  s.center_y = 240;
  s.focus_distance = 200;
  s.angle_step = 0.031f;
  s.internal_color = 8;
  s.border_color = 14;
  s.angle_revolution = 3.14f;
  s.curve_colors_text = "RND";
  s.random_colors = 1;
  s.cycle_text = "NO";
  s.endless_cycle = 0;
  return s;
}

// A fresh screen in the mode, on the memory face with the scripted keys (none by
// default) and the poll limit.
inline void start_screen(float mode = 12, std::vector<ScriptedKey> keys = {},
                         std::int64_t max_polls = 1000) {
  start_memory_face(std::move(keys), max_polls);
  reset_screen();
  set_screen_mode(mode);
}

// A test fixture whose every test starts on a fresh graphics screen.
class OnGraphicsScreen : public ::testing::Test {
 protected:
  void SetUp() override { start_screen(12); }
};
