#pragma once
// The program as start-up leaves it, prepared for the benchmarks that time its drawing.
#include <cstdint>
#include <limits>

#include "program/console.h"
#include "faces/memory/memory_face.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "program/renderer.h"

enum class ColorMode { rnd, rch };
enum class Cycle { off, on };

// The program as it stands after start-up, on the memory face with no keys and a poll
// limit that is never reached, in the given colour mode and with the endless cycle on or
// off: the state the sweep finds after GO.
inline ProgramState started_program(ColorMode mode = ColorMode::rnd, Cycle cycle = Cycle::off) {
  reset_screen();
  random_seed = starting_random_seed;
  start_memory_face({}, std::numeric_limits<std::int64_t>::max());
  ProgramState state;
  start_up(state);
  if (mode == ColorMode::rch) {
    state.curve_colors_text = "RCH";
    state.random_colors = 0;
  }
  if (cycle == Cycle::on) {
    state.cycle_text = "YES";
    state.endless_cycle = 1;
  }
  set_text_color(15);  // as GO leaves it
  return state;
}
