#pragma once
// When the terminal face sends the screen, and how much of it at once. A frame starts only
// once the last one is all written, so that nothing waits behind what the terminal has not
// read yet and every frame is the newest screen: a slow terminal or connection gets fewer
// frames, and the drawing never waits for it. Frames come at most about 30 a second, and
// at most so often that making them takes a fifth of the time.
//
// What is on its way to the terminal is held to what it reads in about a quarter of a
// second, at the rate it has been reading. Where the terminal answers status requests
// (CSI 5 n, "are you there?", answered CSI 0 n once it has read all before it), each
// frame ends with one, and its answer tells how far the terminal has read: a frame waits
// until less than that quarter second is on its way, whatever the buffers between (the
// kernel's, a connection's) would take, so that a key's prompt never waits behind more.
// Elsewhere the rate is the one at which the terminal takes what is written while it
// makes us wait, and a frame is cut short where it would be more than that quarter
// second; its rest follows as soon as it is written, from the newest screen again.
#include <chrono>
#include <cstddef>

#include "faces/common/speed_cap.h"

// The request that ends each frame where the terminal answers it.
inline constexpr char status_request[] = "\x1b[5n";

// From the start: a frame may be made at once. `answers`: the terminal answered a status
// request, and frames end with one.
void start_pacing(PaceClock::time_point now, bool answers = false);
bool status_requests_used();
// Whether a frame (or the rest of one) is to be made now: the screen changed or a rest
// waits, nothing of the last one is left to write, and (with answers) less than a quarter
// second's reading is on its way.
bool frame_due(PaceClock::time_point now, bool changed, bool output_empty);
// When frame_due can next become true by itself, once nothing is left to write (an answer
// coming sooner wakes the face anyway).
PaceClock::time_point next_frame_time(PaceClock::time_point now, bool changed);
// The bytes a frame may take.
std::size_t frame_budget();
// A frame of `bytes` (with its status request, where used) was made at `now`, its making
// took `work`; `more` when it was cut short.
void frame_made(PaceClock::time_point now, PaceClock::duration work, std::size_t bytes, bool more);
// After a write: `written` bytes of the frame are out; whether that is all, and whether the
// terminal took less than it was given (it has to be waited for).
void output_written(PaceClock::time_point now, std::size_t written, bool all_out, bool had_to_wait);
// The terminal answered a status request: it has read everything up to the oldest one
// written and not yet answered.
void status_answered(PaceClock::time_point now);
// Whether a status request written is still to be answered.
bool answers_awaited();
// The terminal lost what it showed (resized, resumed): what was left of a frame is forgotten.
void frame_lost();
