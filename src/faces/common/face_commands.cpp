#include "faces/common/face_commands.h"

#include <algorithm>
#include <cstdio>

#include "faces/common/capture_names.h"
#include "faces/common/face_keys.h"
#include "faces/common/face_loop.h"
#include "faces/common/recorder.h"
#include "faces/common/screenshot.h"
#include "screen/face.h"

namespace {

constexpr auto note_lasts = std::chrono::seconds(5);
constexpr auto size_spacing = std::chrono::seconds(1);

std::string shown_size;  // the recording's size as the title last showed it
PaceClock::time_point next_size_look = PaceClock::time_point::max();
std::string note;
std::uint64_t note_count = 0;
PaceClock::time_point note_until = PaceClock::time_point::max();
bool title_changed = false;
bool told_key_log_full = false;
bool told_start_keys_typed = true;

void show_note(std::string text, PaceClock::time_point now) {
  note = std::move(text);
  ++note_count;
  note_until = now + note_lasts;
  title_changed = true;
}

void take_screenshot(PaceClock::time_point now) {
  std::string path, error;
  if (!save_screenshot(path, error)) show_note("no screenshot: " + error, now);
  else if (key_log_full()) show_note("saved " + shown_name(path) + " without its keys", now);
  else show_note("saved " + shown_name(path), now);
}

// Once the key log has stopped growing, the pictures carry no keys: said once.
void look_at_key_log(PaceClock::time_point now) {
  if (key_log_full() == told_key_log_full) return;
  told_key_log_full = key_log_full();
  if (told_key_log_full) show_note("the key log is full: pictures from now on carry no keys", now);
}

// The title says while the keys given at the start are typed.
void look_at_start_keys() {
  if (start_keys_typed() == told_start_keys_typed) return;
  told_start_keys_typed = start_keys_typed();
  title_changed = true;
}

void drop_script(PaceClock::time_point now) {
  if (start_keys_typed()) return;
  drop_start_keys();
  show_note("the rest of the script is dropped", now);
}

// A recording's size as the title shows it: 0.4 MB, 12 MB, 1.3 GB.
std::string size_text(std::int64_t bytes) {
  const double megabytes = static_cast<double>(bytes) / 1e6;
  char text[32];
  if (megabytes < 10) std::snprintf(text, sizeof text, "%.1f MB", megabytes);
  else if (megabytes < 1000) std::snprintf(text, sizeof text, "%.0f MB", megabytes);
  else std::snprintf(text, sizeof text, "%.1f GB", megabytes / 1000);
  return text;
}

// Once a second while recording, the size the title shows follows the file's.
void look_at_size(PaceClock::time_point now) {
  if (!recording()) {
    next_size_look = PaceClock::time_point::max();
    return;
  }
  if (now < next_size_look) return;
  next_size_look = now + size_spacing;
  std::string size = size_text(recorded_bytes());
  if (size == shown_size) return;
  shown_size = std::move(size);
  title_changed = true;
}

bool start_from(const std::string& path, bool as_new, PaceClock::time_point now,
                std::string& error) {
  if (!start_recording(path, as_new, now, error)) return false;
  next_size_look = now;
  look_at_size(now);
  return true;
}

void start_or_stop_recording(PaceClock::time_point now) {
  if (recording()) {
    stop_recording(now);
    show_note("saving the recording", now);
    return;
  }
  std::string error;
  const std::string path = capture_name(pictures_folder(), std::time(nullptr), "gif");
  if (!start_from(path, true, now, error)) show_note("no recording: " + error, now);
}

std::string outcome_text(const RecordingOutcome& outcome) {
  if (!outcome.written) return "recording lost: " + outcome.error;
  char details[96];
  std::snprintf(details, sizeof details, " (%d frame%s, %.1f s", outcome.frames,
                outcome.frames == 1 ? "" : "s", outcome.seconds);
  std::string text = "saved " + shown_name(outcome.path) + details;
  if (outcome.dropped > 0) text += ", " + std::to_string(outcome.dropped) + " dropped";
  return text + ")";
}

}  // namespace

void run_face_command(FaceCommand command, PaceClock::time_point now) {
  switch (command) {
    case FaceCommand::slower: slow_down(); restart_pace(now); break;
    case FaceCommand::faster: speed_up(); restart_pace(now); break;
    case FaceCommand::screenshot: take_screenshot(now); break;
    case FaceCommand::record: start_or_stop_recording(now); break;
    case FaceCommand::pause: toggle_pause(now); break;
    case FaceCommand::drop_script: drop_script(now); break;
  }
  title_changed = true;
}

std::string held_keys_notice(const char* drop_key) {
  return std::string("typing the keys of the script, yours wait: ") + drop_key + " drops the rest";
}

std::string face_title() {
  std::string title = speed_title();
  told_start_keys_typed = start_keys_typed();
  if (!told_start_keys_typed) title += " - " + held_keys_notice(drop_script_key.name);
  if (recording()) title += " - recording " + shown_size;
  if (paused()) title += " - paused";
  if (!note.empty()) title += " - " + note;
  title_changed = false;
  return title;
}

const std::string& face_note() { return note; }
std::uint64_t face_note_count() { return note_count; }

bool attend_to_captures(PaceClock::time_point now, bool blink_visible) {
  record_screen(now, blink_visible);
  RecordingOutcome outcome;
  while (take_recording_outcome(outcome)) show_note(outcome_text(outcome), now);
  look_at_size(now);
  look_at_key_log(now);
  look_at_start_keys();
  if (now >= note_until) {
    note.clear();
    note_until = PaceClock::time_point::max();
    title_changed = true;
  }
  return title_changed;
}

PaceClock::time_point next_capture_time() {
  return std::min({next_recorded_frame(), note_until, next_size_look});
}

bool record_from_start(const std::string& path, std::string& error) {
  return start_from(path, false, PaceClock::now(), error);
}

int finish_captures(int status) {
  finish_recordings();
  RecordingOutcome outcome;
  while (take_recording_outcome(outcome)) {
    // A recording that never got a frame (the face did not open) is no loss.
    if (outcome.written || outcome.frames == 0) continue;
    std::fprintf(stderr, "vorelint: the recording was not written: %s\n", outcome.error.c_str());
    if (status == 0) status = 1;
  }
  return status;
}
