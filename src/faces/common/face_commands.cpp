/*
 * Carries out a face's commands and keeps the notes, recording size and due times that its title
 * and waiting depend on. Commands enter through run_face_command, while attend_to_captures, called
 * repeatedly, records the screen, collects finished recordings and lets notes expire. Both work on
 * the same Captures record and report what the face must show anew in a FaceChange.
 * next_capture_time tells from that record when attention is next due, and finish_captures settles
 * the recordings at the end.
 */
#include "faces/common/face_commands.h"

#include <algorithm>
#include <cstdio>

#include "faces/common/capture_names.h"
#include "faces/common/face_keys.h"
#include "faces/common/screenshot.h"
#include "screen/face.h"

namespace {

constexpr auto note_lasts = std::chrono::seconds(5);
constexpr auto size_spacing = std::chrono::seconds(1);

// There is one note at a time: a new one replaces the last and starts the five seconds again. The
// text goes both into the captures, for later titles, and into the change, for the face to tell
// now.
void show_note(Captures& captures, std::string text, PaceClock::time_point now, FaceChange& change) {
  captures.note = text;
  captures.note_until = now + note_lasts;
  change.note = std::move(text);
  change.title = true;
}

void take_screenshot(Captures& captures, PaceClock::time_point now, FaceChange& change) {
  std::string path, error;
  if (!save_screenshot(pictures_folder(captures.pictures_named), path, error)) show_note(captures, "no screenshot: " + error, now, change);
  else if (key_log_full()) show_note(captures, "saved " + shown_name(path) + " without its keys", now, change);
  else show_note(captures, "saved " + shown_name(path), now, change);
}

// Once the key log has stopped growing, the pictures carry no keys: said once.
void look_at_key_log(Captures& captures, PaceClock::time_point now, FaceChange& change) {
  // The flag follows the log both ways, so if the log stops being full the note can be given again
  // the next time it fills.
  if (key_log_full() == captures.told_key_log_full) return;
  captures.told_key_log_full = key_log_full();
  if (captures.told_key_log_full) {
    show_note(captures, "the key log is full: pictures from now on carry no keys", now, change);
  }
}

// The title says while the keys given at the start are typed.
void look_at_start_keys(Captures& captures, FaceChange& change) {
  if (start_keys_typed() == captures.told_start_keys_typed) return;
  captures.told_start_keys_typed = start_keys_typed();
  change.title = true;
}

void drop_script(Captures& captures, PaceClock::time_point now, FaceChange& change) {
  // With the script already typed out there is nothing to drop, and no note claims otherwise.
  if (start_keys_typed()) return;
  drop_start_keys();
  show_note(captures, "the rest of the script is dropped", now, change);
}

}  // namespace

// The limits lie where rounding would add a digit: 999,499 bytes give "999 KB" and 999,500 give
// "1.0 MB"; 9.94 MB keeps its decimal, 9.95 MB becomes "10 MB", and 999.5 MB becomes "1.0 GB".
std::string size_text(std::int64_t bytes) {
  const double megabytes = static_cast<double>(bytes) / 1e6;
  char text[32];
  if (bytes < 999'500) std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1e3);
  else if (megabytes < 9.95) std::snprintf(text, sizeof text, "%.1f MB", megabytes);
  else if (megabytes < 999.5) std::snprintf(text, sizeof text, "%.0f MB", megabytes);
  else std::snprintf(text, sizeof text, "%.1f GB", megabytes / 1000);
  return text;
}

namespace {

// Once a second while recording, the size the title shows follows the file's.
void look_at_size(Captures& captures, PaceClock::time_point now, FaceChange& change) {
  if (!recording(captures.recorder)) {
    // The furthest time means no look is due, so next_capture_time is not held to an old one.
    captures.next_size_look = PaceClock::time_point::max();
    return;
  }
  if (now < captures.next_size_look) return;
  // Counted from now and not from the missed time, so a late call is not followed by a burst of
  // looks.
  captures.next_size_look = now + size_spacing;
  std::string size = size_text(recorded_bytes(captures.recorder));
  if (size == captures.shown_size) return;
  captures.shown_size = std::move(size);
  change.title = true;
}

bool start_from(Captures& captures, const std::string& path, bool as_new,
                PaceClock::time_point now, std::string& error) {
  if (!start_recording(captures.recorder, path, as_new, now, error)) return false;
  // Due at once, so that look_at_size fills shown_size before a title can show the size of an
  // earlier recording.
  captures.next_size_look = now;
  FaceChange ignored;
  look_at_size(captures, now, ignored);
  return true;
}

void start_or_stop_recording(Captures& captures, PaceClock::time_point now, FaceChange& change) {
  if (recording(captures.recorder)) {
    stop_recording(captures.recorder, now);
    // Only a note for the meantime: the outcome is picked up later by attend_to_captures, whose
    // note replaces this one.
    show_note(captures, "saving the recording", now, change);
    return;
  }
  std::string error;
  const std::string path =
      capture_name(pictures_folder(captures.pictures_named), std::time(nullptr), captures.recorder.format);
  if (!start_from(captures, path, true, now, error)) show_note(captures, "no recording: " + error, now, change);
}

std::string outcome_text(const RecordingOutcome& outcome) {
  if (!outcome.written) return "recording lost: " + outcome.error;
  char details[96];
  // The bracket stays open so that a count of dropped frames can join it, as in "(120 frames, 4.0
  // s, 3 dropped)".
  std::snprintf(details, sizeof details, " (%d frame%s, %.1f s", outcome.frames,
                outcome.frames == 1 ? "" : "s", outcome.seconds);
  std::string text = "saved " + shown_name(outcome.path) + details;
  if (outcome.dropped > 0) text += ", " + std::to_string(outcome.dropped) + " dropped";
  return text + ")";
}

}  // namespace

FaceChange run_face_command(FaceCommon& face, FaceCommand command, PaceClock::time_point now) {
  FaceChange change;
  switch (command) {
    case FaceCommand::slower: step_speed(face.loop, false, now); break;
    case FaceCommand::faster: step_speed(face.loop, true, now); break;
    case FaceCommand::screenshot: take_screenshot(face.captures, now, change); break;
    case FaceCommand::record: start_or_stop_recording(face.captures, now, change); break;
    case FaceCommand::pause: toggle_pause(face.loop, now); break;
    case FaceCommand::drop_script: drop_script(face.captures, now, change); break;
  }
  // Speed and pause appear in the title but step_speed and toggle_pause report no change here, so
  // every command asks for a new title.
  change.title = true;
  return change;
}

// The change is discarded, so the caller has to see to showing the title itself.
void tell_in_title(FaceCommon& face, const std::string& note, PaceClock::time_point now) {
  FaceChange change;
  show_note(face.captures, note, now, change);
}

std::string held_keys_notice(const char* drop_key) {
  return std::string("typing the keys of the script, yours wait: ") + drop_key + " drops the rest";
}

std::string face_title(const FaceCommon& face) {
  std::string title = speed_title(face.loop.speed);
  if (!start_keys_typed()) title += " - " + held_keys_notice(drop_script_keys);
  if (recording(face.captures.recorder)) title += " - recording " + face.captures.shown_size;
  if (face.loop.paused) title += " - paused";
  if (!face.captures.note.empty()) title += " - " + face.captures.note;
  return title;
}

// Later steps win where several have a note: the key log's replaces an outcome's, and of several
// outcomes the last one stays. The expiry comes last and cannot clear a note set in this same
// call, which ends five seconds after `now`.
FaceChange attend_to_captures(FaceCommon& face, PaceClock::time_point now, bool blink_visible) {
  Captures& captures = face.captures;
  FaceChange change;
  record_screen(captures.recorder, now, blink_visible);
  RecordingOutcome outcome;
  while (take_recording_outcome(captures.recorder, outcome)) {
    show_note(captures, outcome_text(outcome), now, change);
  }
  look_at_size(captures, now, change);
  look_at_key_log(captures, now, change);
  look_at_start_keys(captures, change);
  if (now >= captures.note_until) {
    captures.note.clear();
    // Without this the expiry would be true on every later call, asking for a new title each time
    // and keeping next_capture_time in the past.
    captures.note_until = PaceClock::time_point::max();
    change.title = true;
  }
  return change;
}

PaceClock::time_point next_capture_time(const FaceCommon& face) {
  const Captures& captures = face.captures;
  return std::min({next_recorded_frame(captures.recorder), captures.note_until, captures.next_size_look});
}

// Unlike the record command, a failure makes no note: the error goes back to the caller.
bool record_from_start(FaceCommon& face, const std::string& path, std::string& error) {
  return start_from(face.captures, path, false, PaceClock::now(), error);
}

// The recordings are finished before their outcomes are drained, so that the last one is counted
// too. A loss turns status 0 into 4, but a status already set, such as 1, is kept.
int finish_captures(FaceCommon& face, int status) {
  finish_recordings(face.captures.recorder);
  RecordingOutcome outcome;
  while (take_recording_outcome(face.captures.recorder, outcome)) {
    // A recording that never got a frame (the face did not open) is no loss.
    if (outcome.written || outcome.frames == 0) continue;
    std::fprintf(stderr, "vorelint: the recording was not written: %s\n", outcome.error.c_str());
    if (status == 0) status = 4;
  }
  return status;
}
