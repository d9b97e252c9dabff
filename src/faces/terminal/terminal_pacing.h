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
#include <cstdint>
#include <deque>

#include "faces/common/speed_cap.h"

constexpr auto shortest_frame_spacing = std::chrono::milliseconds(33);
// At first, the rate not yet known, half a second of a slow connection.
constexpr std::size_t first_frame_budget = 32768;

struct TerminalPace {
  PaceClock::time_point last_frame;
  PaceClock::duration spacing = shortest_frame_spacing;
  bool rest_waits = false;  // a frame was cut short: its rest follows
  std::size_t budget = first_frame_budget;  // what may be on its way (with answers) or a frame's bytes
  // The frame being written: when it was made, its size, where its bytes begin in all
  // that was written, and the first time the terminal made us wait.
  bool writing = false;
  PaceClock::time_point made;
  std::size_t bytes = 0;
  bool waited = false;
  PaceClock::time_point wait_began;
  std::size_t written_at_wait = 0;
  // All bytes handed to the terminal, and (with answers) those it has read.
  std::uint64_t frame_base = 0, sent = 0;
  bool answers = false;
  // The terminal is read, so that its answers come in; while it is not (too many keys wait
  // for the key queue), nothing waits for them.
  bool answers_read = true;
  std::uint64_t read = 0;
  PaceClock::time_point last_answer;
  // The status requests written or to be written, not yet answered: where each ends in all
  // that was written, and when its frame began to go out.
  struct Request {
    std::uint64_t end = 0;
    PaceClock::time_point first_write;
  };
  std::deque<Request> requests;
  // The last rates measured: bytes, and the seconds they took.
  struct Sample {
    double bytes = 0, seconds = 0;
  };
  std::deque<Sample> samples;
};

// The request that ends each frame where the terminal answers it.
inline constexpr char status_request[] = "\x1b[5n";

// From the start: a frame may be made at once. `answers`: the terminal answered a status
// request, and frames end with one.
void start_pacing(TerminalPace& pace, PaceClock::time_point now, bool answers = false);
bool status_requests_used(const TerminalPace& pace);
// Whether a frame (or the rest of one) is to be made now: the screen changed or a rest
// waits, nothing of the last one is left to write, and (with answers) less than a quarter
// second's reading is on its way.
bool frame_due(const TerminalPace& pace, PaceClock::time_point now, bool changed, bool output_empty);
// When frame_due can next become true by itself, once nothing is left to write (an answer
// coming sooner wakes the face anyway).
PaceClock::time_point next_frame_time(const TerminalPace& pace, PaceClock::time_point now, bool changed);
// The bytes a frame may take.
std::size_t frame_budget(const TerminalPace& pace);
// A frame of `bytes` (with its status request, where used) was made at `now`, its making
// took `work`; `more` when it was cut short.
void frame_made(TerminalPace& pace, PaceClock::time_point now, PaceClock::duration work,
                std::size_t bytes, bool more);
// After a write: `written` bytes of the frame are out; whether that is all, and whether the
// terminal took less than it was given (it has to be waited for).
void output_written(TerminalPace& pace, PaceClock::time_point now, std::size_t written, bool all_out,
                    bool had_to_wait);
// The terminal answered a status request: it has read everything up to the oldest one
// written and not yet answered.
void status_answered(TerminalPace& pace, PaceClock::time_point now);
// Whether a status request written is still to be answered; how many are.
bool answers_awaited(const TerminalPace& pace);
int answers_owed(const TerminalPace& pace);
// The terminal lost what it showed (resized, resumed): what was left of a frame is forgotten.
void frame_lost(TerminalPace& pace);
// The answers on their way were dropped (the terminal given back and taken again after a
// stop flushes what it had sent): none is waited for, and all that was written counts
// as read.
void answers_forgotten(TerminalPace& pace);
