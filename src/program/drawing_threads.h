#pragma once
// Drawing with threads: worker threads compute the rays ahead (their points, each point's
// pixel and colour), and the program's thread takes them in order, stores the pixels and
// polls after every point as the sweeps do. Nothing computed ahead reaches the screen or
// the state before the program's thread takes it; at a key every ray computed ahead is
// dropped. The picture and the state are those of the sweeps on the program's thread
// alone, at every poll.
#include "program/program_state.h"

// The threads that draw, the program's own included: 1 draws on the program's thread
// alone. Out-of-range counts are brought into 1 to max_drawing_threads.
constexpr int max_drawing_threads = 64;
void set_drawing_threads(int threads);
int drawing_threads();
// One a processor that the process may run on, within 1 to max_drawing_threads; 1 where
// the build has no threads.
int processor_threads();

// Whether the sweep about to run (or go on) can be drawn ahead: more than one thread, and
// a colour mode and count whose course over a ray is known without drawing it.
bool may_draw_ahead(const ProgramState& state, bool endless);

// The finite sweep from its first ray (which passed the angle's test), or the endless
// cycle from the angle before its next ray, drawn ahead until the sweep ends by itself
// (true: the finite sweep's last ray is drawn, its end is the caller's) or is stopped at
// the prompt (false).
bool draw_ahead(ProgramState& state, bool endless);
