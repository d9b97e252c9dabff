#pragma once
// What a person asks of the face rather than of the program, the same in every face that
// a person sees: slower and faster drawing (Ctrl+F11, Ctrl+F12), a screenshot (Ctrl+F5),
// a recording started and stopped (Ctrl+Alt+F5), and pause (Pause). None of them reaches
// the program or changes its state; the title says what they did.
#include <cstdint>
#include <string>

#include "faces/common/speed_cap.h"

enum class FaceCommand { slower, faster, screenshot, record, pause };

void run_face_command(FaceCommand command, PaceClock::time_point now);

// The title: "VORELINT", the speed cap, "recording" with the recording's size so far
// (looked at once a second), "paused", and for a few seconds what the last screenshot or
// recording became, that a recording was lost (as soon as it fails), or that the key log
// is full, so that the pictures from then on carry no keys.
std::string face_title();
// The title's note ("saved …", "recording lost: …"), and how many notes there have been,
// for a face that shows each new one elsewhere too.
const std::string& face_note();
std::uint64_t face_note_count();

// Called by the face at every look at the clock, while drawing and while waiting: takes a
// frame of a recording when one is due, and the outcome of a recording once it is
// written. True when the title has changed since face_title() last gave it.
bool attend_to_captures(PaceClock::time_point now, bool blink_visible);
// A recording's size as the title shows it: 0 KB, 57 KB, 1.3 MB, 12 MB, 1.3 GB.
std::string size_text(std::int64_t bytes);

// When attend_to_captures next has something to do.
PaceClock::time_point next_capture_time();

// vorelint --record FILE.gif: records from the start into the file, replacing it.
bool record_from_start(const std::string& path, std::string& error);
// At the end of the run a recording still running is finished and written. One that could
// not be written is said on standard error, and turns an exit status of 0 into 1.
int finish_captures(int status);
