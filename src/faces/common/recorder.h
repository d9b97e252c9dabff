#pragma once
// Recording the screen as an animated GIF or a video (see recording_file.h) while the
// program runs. Frames are taken when
// the screen has changed, at most 50 a second, as a 4:3 display shows it (see
// shown_picture), and handed to a thread of the recording's own that writes the file, so
// that the drawing never waits for it: a frame that finds the queue full is dropped and
// counted. A stopped recording's writer finishes the file on its own, while the next
// recording may already run. Recorder::wake, where set, is called on the writer's
// thread once a writer is done, so that a face that waits for events can take the
// outcome (it must be safe to call from any thread).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "faces/common/speed_cap.h"

struct Recording;  // one recording, with its writer thread

// The drawing thread's side of the recordings.
struct Recorder {
  std::unique_ptr<Recording> current;              // the one being recorded, if any
  std::vector<std::unique_ptr<Recording>> stopped;  // their writers finishing, or done
  std::atomic<void (*)()> wake{nullptr};  // called on a writer's thread once it is done
  PaceClock::time_point next_due;
  bool last_blink_visible = true;
  std::vector<std::uint8_t> last;    // the last frame queued
  std::vector<std::uint8_t> looked;  // the screen being looked at
  std::string format = "gif";  // of the recordings whose name has no extension
  Recorder();
  ~Recorder();  // waits for every writer
};

// Starts recording into path, replacing a file of that name, or, as_new, beside it.
bool start_recording(Recorder& recorder, const std::string& path, bool as_new,
                     PaceClock::time_point now, std::string& error);
bool recording(const Recorder& recorder);
// The bytes of the recording written so far.
std::int64_t recorded_bytes(const Recorder& recorder);
// Takes a frame of the screen when one is due; next to nothing otherwise.
void record_screen(Recorder& recorder, PaceClock::time_point now, bool blink_visible);
// When record_screen may next take a frame; the far future when nothing is recorded.
PaceClock::time_point next_recorded_frame(const Recorder& recorder);
// Takes the last frame; the writer finishes the file on its own.
void stop_recording(Recorder& recorder, PaceClock::time_point now);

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
bool take_recording_outcome(Recorder& recorder, RecordingOutcome& outcome);
// Stops a recording that runs and waits for every writer: their outcomes are then to be
// taken.
void finish_recordings(Recorder& recorder);
