#pragma once
// When the terminal face sends the screen, and how much of it at once. A frame starts only
// once the last one is all written, so that nothing waits behind what the terminal has not
// read yet and every frame is the newest screen: a slow terminal or connection gets fewer
// frames, and the drawing never waits for it. Frames come at most about 30 a second, and
// at most so often that making them takes a fifth of the time. A frame is cut short where
// what changed would take the terminal more than about a quarter of a second to read, at
// the rate it has been reading; its rest follows as soon as the terminal has taken it,
// from the newest screen again.
#include <chrono>
#include <cstddef>

#include "faces/common/speed_cap.h"

constexpr auto shortest_frame_spacing = std::chrono::milliseconds(33);
// At first, the rate not yet known, half a second of a slow connection.
constexpr std::size_t first_frame_budget = 32768;

struct TerminalPace {
  PaceClock::time_point last_frame;
  PaceClock::duration spacing = shortest_frame_spacing;
  bool rest_waits = false;  // a frame was cut short: its rest follows
  std::size_t budget = first_frame_budget;  // the bytes a frame may take
  // The frame being written: when it was made, its size, whether the terminal made us wait.
  bool writing = false;
  PaceClock::time_point made;
  std::size_t bytes = 0;
  bool waited = false;
};

// From the start: a frame may be made at once.
void start_pacing(TerminalPace& pace, PaceClock::time_point now);
// Whether a frame (or the rest of one) is to be made now: the screen changed or a rest
// waits, and nothing of the last one is left to write.
bool frame_due(const TerminalPace& pace, PaceClock::time_point now, bool changed, bool output_empty);
// When frame_due can next become true by itself, once nothing is left to write.
PaceClock::time_point next_frame_time(const TerminalPace& pace, PaceClock::time_point now, bool changed);
// The bytes a frame may take.
std::size_t frame_budget(const TerminalPace& pace);
// A frame of `bytes` was made at `now`, its making took `work`; `more` when it was cut short.
void frame_made(TerminalPace& pace, PaceClock::time_point now, PaceClock::duration work, std::size_t bytes, bool more);
// After a write: whether all that was made is out now, and whether the terminal took less
// than it was given (it has to be waited for).
void output_written(TerminalPace& pace, PaceClock::time_point now, bool all_out, bool had_to_wait);
// The terminal lost what it showed (resized, resumed): what was left of a frame is forgotten.
void frame_lost(TerminalPace& pace);
