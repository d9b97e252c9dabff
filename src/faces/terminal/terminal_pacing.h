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

// From the start: a frame may be made at once.
void start_pacing(PaceClock::time_point now);
// Whether a frame (or the rest of one) is to be made now: the screen changed or a rest
// waits, and nothing of the last one is left to write.
bool frame_due(PaceClock::time_point now, bool changed, bool output_empty);
// When frame_due can next become true by itself, once nothing is left to write.
PaceClock::time_point next_frame_time(PaceClock::time_point now, bool changed);
// The bytes a frame may take.
std::size_t frame_budget();
// A frame of `bytes` was made at `now`, its making took `work`; `more` when it was cut short.
void frame_made(PaceClock::time_point now, PaceClock::duration work, std::size_t bytes, bool more);
// After a write: whether all that was made is out now, and whether the terminal took less
// than it was given (it has to be waited for).
void output_written(PaceClock::time_point now, bool all_out, bool had_to_wait);
// The terminal lost what it showed (resized, resumed): what was left of a frame is forgotten.
void frame_lost();
