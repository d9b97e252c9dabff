#pragma once
// The window's events: keys into the key queue, the window's own commands, its closing,
// and the signals that end a run.
#include "faces/window/window_state.h"

// From now on SIGINT, SIGTERM and the other ending signals are caught; the next look at
// the events ends the run with 128 + the signal.
void catch_ending_signals();
// Takes the events that are queued: one SDL_PumpEvents, then SDL's queue.
void pump_events(WindowState& face, PaceClock::time_point now);
// Waits for an event, at most until the blink phase changes, a recording's frame or the
// title is due, or a slice is over, and takes it and those behind it.
void wait_for_event(WindowState& face);
