#pragma once
// Recording the screen as an animated GIF while the program runs. Frames are taken when
// the screen has changed, at most 50 a second, as a 4:3 display shows it (see
// shown_picture), and handed to a thread of the recording's own that writes the file, so
// that the drawing never waits for it: a frame that finds the queue full is dropped and
// counted. A stopped recording's writer finishes the file on its own, while the next
// recording may already run.
#include <cstdint>
#include <string>

#include "faces/common/speed_cap.h"

// Starts recording into path, replacing a file of that name, or, as_new, beside it.
bool start_recording(const std::string& path, bool as_new, PaceClock::time_point now,
                     std::string& error);
bool recording();
// The bytes of the recording written so far.
std::int64_t recorded_bytes();
// Takes a frame of the screen when one is due; next to nothing otherwise.
void record_screen(PaceClock::time_point now, bool blink_visible);
// When record_screen may next take a frame; the far future when nothing is recorded.
PaceClock::time_point next_recorded_frame();
// Takes the last frame; the writer finishes the file on its own.
void stop_recording(PaceClock::time_point now);

struct RecordingOutcome {
  bool written = false;
  std::string path;   // where it went, when written
  std::string error;  // why not, when not
  int frames = 0;
  int dropped = 0;
  double seconds = 0;
};
// The outcome of a recording whose writer is done since the last call, if any: one that
// was stopped and written, or lost, also one that failed while it ran (a full disk): it
// is then stopped.
bool take_recording_outcome(RecordingOutcome& outcome);
// Called on the writer's thread once a writer is done, so that a face that waits for
// events can take the outcome (it must be safe to call from any thread).
void when_recording_done(void (*wake)());
// Stops a recording that runs and waits for every writer: their outcomes are then to be
// taken.
void finish_recordings();
