#pragma once
// What a person asks of the face rather than of the program, the same in every face that
// a person sees: slower and faster drawing (Ctrl+F11, Ctrl+F12), a screenshot (Ctrl+F5),
// a recording started and stopped (Ctrl+Alt+F5), pause (Pause), and the rest of the keys
// given at the start dropped (drop_script_key, face_keys.h). None of them reaches the
// program or changes its state; the title says what they did.
#include <cstdint>
#include <string>

#include "faces/common/speed_cap.h"

enum class FaceCommand { slower, faster, screenshot, record, pause, drop_script };

void run_face_command(FaceCommand command, PaceClock::time_point now);

// The title: "VORELINT", the speed cap, while the keys given at the start are typed that
// the person's wait and the key that drops the rest (held_keys_notice), "recording" with
// the recording's size so far (looked at once a second), "paused", and for a few seconds
// what the last screenshot or recording became, that a recording was lost (as soon as it
// fails), or that the key log is full, so that the pictures from then on carry no keys.
std::string face_title();
// "typing the keys of the script, yours wait: Ctrl+F8 drops the rest", with the key's
// name given (a page names its button).
std::string held_keys_notice(const char* drop_key);
// The title's note ("saved …", "recording lost: …"), and how many notes there have been,
// for a face that shows each new one elsewhere too.
const std::string& face_note();
std::uint64_t face_note_count();

// Called by the face at every look at the clock, while drawing and while waiting: takes a
// frame of a recording when one is due, and the outcome of a recording once it is
// written. True when the title has changed since face_title() last gave it.
bool attend_to_captures(PaceClock::time_point now, bool blink_visible);
// When attend_to_captures next has something to do.
PaceClock::time_point next_capture_time();

// vorelint --record FILE.gif: records from the start into the file, replacing it.
bool record_from_start(const std::string& path, std::string& error);
// At the end of the run a recording still running is finished and written. One that could
// not be written is said on standard error, and turns an exit status of 0 into 1.
int finish_captures(int status);
