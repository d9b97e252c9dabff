#pragma once
// What a person asks of the face rather than of the program, the same in every face that
// a person sees: slower and faster drawing (Ctrl+F11, Ctrl+F12), a screenshot (Ctrl+F5),
// a recording started and stopped (Ctrl+Alt+F5), pause (Pause), and the rest of the keys
// given at the start dropped (Ctrl+F8, face_keys.h). None of them reaches the
// program or changes its state; the title says what they did.
#include <cstdint>
#include <optional>
#include <string>

#include "faces/common/face_loop.h"
#include "faces/common/recorder.h"
#include "faces/common/speed_cap.h"

// The recordings and what the title tells of them.
struct Captures {
  Recorder recorder;
  std::string shown_size;  // the recording's size as the title last showed it
  PaceClock::time_point next_size_look = PaceClock::time_point::max();
  std::string note;  // what the last screenshot or recording became, for a few seconds
  PaceClock::time_point note_until = PaceClock::time_point::max();
  bool told_key_log_full = false;
  bool told_start_keys_typed = true;  // what the title last said of the keys given at the start
  std::optional<std::string> pictures_named;  // what xdg-user-dir said, once asked
};

// What the window and the terminal share: the loop, with the speed cap and pause, and
// the captures. One for the run, handed to the face that opens.
struct FaceCommon {
  FaceLoop loop;
  Captures captures;
};

// What a command, or a look at the captures, changed: whether the title is to be shown
// again, and the new note, if there is one ("saved …", "recording lost: …"), for a face
// that shows it elsewhere too.
struct FaceChange {
  bool title = false;
  std::string note;
};

enum class FaceCommand { slower, faster, screenshot, record, pause, drop_script };

FaceChange run_face_command(FaceCommon& face, FaceCommand command, PaceClock::time_point now);

// The title: "VORELINT", the speed cap, while the keys given at the start are typed that
// the person's wait and the key that drops the rest (held_keys_notice), "recording" with
// the recording's size so far (looked at once a second), "paused", and for a few seconds
// what the last screenshot or recording became, that a recording was lost (as soon as it
// fails), or that the key log is full, so that the pictures from then on carry no keys.
std::string face_title(const FaceCommon& face);
// "typing the keys of the script, yours wait: Ctrl+F8 drops the rest", with the key's
// name given.
std::string held_keys_notice(const char* drop_key);

// A note of the face's own in the title for a few seconds (what came of a picture dropped).
void tell_in_title(FaceCommon& face, const std::string& note, PaceClock::time_point now);

// Called by the face at every look at the clock, while drawing and while waiting: takes a
// frame of a recording when one is due, and the outcome of a recording once it is
// written.
FaceChange attend_to_captures(FaceCommon& face, PaceClock::time_point now, bool blink_visible);
// A recording's size as the title shows it: 0 KB, 57 KB, 1.3 MB, 12 MB, 1.3 GB.
std::string size_text(std::int64_t bytes);

// When attend_to_captures next has something to do.
PaceClock::time_point next_capture_time(const FaceCommon& face);

// vorelint --record FILE: records from the start into the file, replacing it: a GIF or a
// video by the name's extension (see recording_file.h).
bool record_from_start(FaceCommon& face, const std::string& path, std::string& error);
// At the end of the run a recording still running is finished and written. One that could
// not be written is said on standard error, and turns an exit status of 0 into 4 (an
// output that could not be written).
int finish_captures(FaceCommon& face, int status);
