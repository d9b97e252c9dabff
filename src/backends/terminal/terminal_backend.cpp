// The terminal backend: the terminal asked what it shows, frames of the screen written
// without ever holding up the drawing, keys read and decoded, the cap on points a second
// held. The terminal's modes and signals are in terminal_session, the questions in
// terminal_queries, its pictures in terminal_picture, its keys in terminal_keys.
#include "backends/terminal/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <new>
#include <vector>

#include "backends/common/ansi_screen.h"
#include "backends/common/face_commands.h"
#include "backends/common/face_loop.h"
#include "backends/common/recorder.h"
#include "backends/common/speed_cap.h"
#include "screen/face.h"
#include "backends/terminal/terminal_keys.h"
#include "backends/terminal/terminal_pacing.h"
#include "backends/terminal/terminal_picture.h"
#include "backends/terminal/terminal_queries.h"
#include "backends/terminal/terminal_session.h"

namespace {

using Clock = PaceClock;

// While drawing, keys are read every 2 ms, and what is left of a frame written every
// quarter of a millisecond (a pseudo-terminal takes some 15 KB at a time).
constexpr auto read_spacing = std::chrono::milliseconds(2);
constexpr auto write_spacing = std::chrono::microseconds(250);

// How long the terminal has to answer a round of questions.
constexpr int answer_wait_ms = 1000;

TerminalType type;
PictureFormat format;
TerminalAnswers answers;
TerminalKeyDecoder* decoder = nullptr;
// Decoded, not yet in the key queue: while any wait, the terminal is not read, and the
// rest of what was typed waits in the terminal's own buffer.
std::deque<TerminalInput> inputs;
Clock::time_point last_input;  // when bytes last came: an incomplete sequence waits from then
bool input_incomplete = false;
std::string output;  // the frame being written, from `written` on
std::size_t written = 0;
Clock::time_point last_read, last_write;
int terminal_columns = text_columns;
bool redraw_needed = true;  // the terminal lost the picture: resized, resumed
bool clear_needed = true;   // what is on the terminal is not where the next frame goes
ScreenMode shown_mode = ScreenMode::text;
std::uint64_t shown_writes = 0;  // the screen's count of writes when the last frame was made

TextColors text_colors() { return format.direct_colors ? TextColors::direct : TextColors::ansi16; }

void append_title() {
  if (!type.title_start.empty()) output += type.title_start + face_title() + type.title_end;
}

// The cells' pixels from the size of the terminal's window where it tells them (as the
// common terminals do), else from its answers.
// Sizes past belief are bounded (see terminal_queries.h).
void measure_terminal() {
  TerminalSize size;
  int width = 0, height = 0;
  terminal_size(size.columns, size.rows, width, height);
  if (width <= 0 || height <= 0) {
    width = answers.window_width;
    height = answers.window_height;
  }
  if (answers.cell_width > 0 && answers.cell_height > 0) {
    size.cell_width = answers.cell_width;
    size.cell_height = answers.cell_height;
  }
  if (width > 0 && height > 0 && plausible_cell(width / size.columns, height / size.rows)) {
    size.cell_width = width / size.columns;
    size.cell_height = height / size.rows;
  }
  size.columns = std::min(size.columns, most_columns);
  size.rows = std::min(size.rows, most_rows);
  if (format.pixels == PixelMode::sixels) {
    size.largest_width = answers.sixel_width;
    size.largest_height = answers.sixel_height;
  }
  set_terminal_size(size);
  terminal_columns = size.columns;
  redraw_needed = clear_needed = true;
}

void handle_session_events() {
  SessionEvents events = take_session_events();
  if (events.stop_signal) throw ProgramExit{128 + events.stop_signal, exit_reason::signal};
  if (events.resumed) {
    // Back from a stop, on a fresh alternate screen: the frame cut off is not finished.
    output.clear();
    written = 0;
    frame_lost();
    append_title();
  }
  if (events.resized || events.resumed) measure_terminal();
}

void face_command(FaceCommand command) {
  run_face_command(command, Clock::now());
  append_title();
}

void attend_to_commands(Clock::time_point now) {
  if (attend_to_captures(now, true)) append_title();
}

void deliver_inputs() {
  while (!inputs.empty()) {
    const TerminalInput& input = inputs.front();
    switch (input.kind) {
      case InputKind::key:
        if (!paused() && !push_key(input.key)) return;  // the queue is full: the rest waits
        break;
      case InputKind::slower: slow_down(); append_title(); break;
      case InputKind::faster: speed_up(); append_title(); break;
      case InputKind::screenshot: face_command(FaceCommand::screenshot); break;
      case InputKind::record: face_command(FaceCommand::record); break;
      case InputKind::pause: face_command(FaceCommand::pause); break;
    }
    inputs.pop_front();
  }
}

void decode(std::string_view bytes, bool force) {
  std::vector<TerminalInput> decoded;
  if (!bytes.empty()) feed_key_decoder(decoder, bytes, decoded);
  input_incomplete = take_pending_keys(decoder, force, decoded);
  inputs.insert(inputs.end(), decoded.begin(), decoded.end());
}

// Reads one buffer of what was typed, when the keys of the last one are all queued.
void read_keys(Clock::time_point now) {
  deliver_inputs();
  if (inputs.empty()) {
    char bytes[512];
    ssize_t count;
    do count = read(tty_input_fd(), bytes, sizeof bytes);  // never waits
    while (count < 0 && errno == EINTR);
    if (count < 0 && errno != EAGAIN) record_hangup();  // the terminal is gone
    if (count > 0) {
      decode(std::string_view(bytes, static_cast<std::size_t>(count)), false);
      last_input = now;
    } else if (input_incomplete &&
               now - last_input >= std::chrono::milliseconds(key_decoder_wait_ms(decoder))) {
      // A lone Esc, or a sequence whose rest never came, counts once its wait is over.
      decode({}, true);
    }
  }
  deliver_inputs();
}

void write_some() {
  if (output.empty()) return;
  if (written < output.size() && !write_to_terminal(output, written)) record_hangup();
  const bool all_out = written == output.size();
  output_written(Clock::now(), all_out, !all_out);
  if (all_out) {
    output.clear();
    written = 0;
  }
}

bool screen_changed() { return screen_view.writes != shown_writes || redraw_needed; }

// A picture that cannot be had (no memory for it, its PNG not made) gives way to
// symbols: false, and the next frame is the first in symbols.
bool append_graphics(bool whole, FrameOutcome& outcome) {
  try {
    outcome = append_graphics_update(output, whole, frame_budget());
    if (outcome.made) return true;
  } catch (const std::bad_alloc&) {
  }
  format.pixels = PixelMode::symbols;
  set_picture_format(format);
  return false;
}

// A frame, or the rest of one, once the last is all written: only what changed since,
// in one write where the terminal takes it all.
void start_frame(Clock::time_point now) {
  const Clock::time_point started = Clock::now();
  // A text screen is written whole on a cleared screen; a picture after other content too.
  const bool whole = clear_needed || screen_view.mode != shown_mode || screen_view.mode == ScreenMode::text;
  if (whole) {
    output += "\x1b[0m\x1b[H\x1b[2J";
    output += clear_pictures_text(format.pixels);
    clear_needed = false;
  }
  FrameOutcome outcome;
  if (screen_view.mode == ScreenMode::text) {
    output += ansi_text_screen(screen_view.cells, screen_view.cursor_row, screen_view.cursor_column,
                               text_colors(), terminal_columns);
  } else if (!append_graphics(whole, outcome)) {
    measure_terminal();  // a whole frame again, in symbols
    return;
  }
  shown_mode = screen_view.mode;
  shown_writes = screen_view.writes;
  redraw_needed = false;
  frame_made(now, Clock::now() - started, output.size(), outcome.more);
  write_some();
}

Clock::time_point next_deadline(Clock::time_point until) {
  if (input_incomplete) {
    until = std::min(until, last_input + std::chrono::milliseconds(key_decoder_wait_ms(decoder)));
  }
  if (output.empty()) until = std::min(until, next_frame_time(Clock::now(), screen_changed()));
  return std::min(until, next_capture_time());
}

// Sleeps until the deadline, or until a key, a signal or room for output comes.
void wait_for_events(Clock::time_point deadline) {
  int timeout = -1;
  if (deadline != Clock::time_point::max()) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    timeout = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
  }
  // Keys decoded but not queued: the terminal is not read until they are.
  const short reading = inputs.empty() ? POLLIN : 0;
  pollfd watched[] = {{tty_input_fd(), reading, 0},
                      {signal_wake_fd(), POLLIN, 0},
                      {tty_output_fd(), static_cast<short>(output.empty() ? 0 : POLLOUT), 0}};
  if (poll(watched, 3, timeout) > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    record_hangup();
  }
}

// Attends to the terminal while drawing: signals, keys, output, a frame when one is due, and
// the rest of the time of the points under a cap.
void attend_to_terminal(int points) {
  handle_session_events();
  Clock::time_point now = Clock::now();
  if (now - last_read >= read_spacing) {
    last_read = now;
    read_keys(now);
  }
  if (!output.empty() && now - last_write >= write_spacing) {
    last_write = now;
    write_some();
  }
  if (frame_due(now, screen_changed(), output.empty())) start_frame(now);
  attend_to_commands(now);
  const Clock::time_point due = points_due(points, now);
  while ((now < due && !key_waiting()) || paused()) {
    wait_for_events(next_deadline(paused() ? Clock::time_point::max() : due));
    handle_session_events();
    now = Clock::now();
    read_keys(now);
    write_some();
    if (frame_due(now, screen_changed(), output.empty())) start_frame(now);
    attend_to_commands(now);
  }
}

int terminal_wait_for_key() {
  for (;;) {
    handle_session_events();
    const Clock::time_point now = Clock::now();
    read_keys(now);
    if (key_waiting() && !paused()) break;
    if (frame_due(now, screen_changed(), output.empty())) start_frame(now);
    attend_to_commands(now);
    write_some();
    wait_for_events(next_deadline(Clock::time_point::max()));
  }
  restart_pace(Clock::now());
  return polls_per_look();
}

int terminal_poll(int polls) {
  attend_to_terminal(polls);
  return polls_per_look();
}

int close_terminal(const ProgramExit& exit) {
  // The way out begins by ending whatever picture was being written.
  output.clear();
  written = 0;
  give_back_terminal();
  // The closing screen stays in the terminal as it stayed on the PC's text screen.
  if (exit.reason == exit_reason::end_program && screen_view.mode == ScreenMode::text) {
    write_all_to_terminal(ansi_closing_screen(text_colors(), terminal_columns));
  }
  free_key_decoder(decoder);
  decoder = nullptr;
  return finish_captures(exit.status);
}

}  // namespace

// Asks the terminal what it shows; the keys typed meanwhile go to the decoder.
void ask_what_terminal_shows() {
  std::string typed;
  answers = TerminalAnswers{};
  ask_terminal(first_queries(), answers, typed, answer_wait_ms);
  if (answers.sixels && !answers.kitty) ask_terminal(sixel_queries(), answers, typed, answer_wait_ms);
  format = choose_format(answers, type.direct_colors);
  set_picture_format(format);
  set_pictures_clear(clear_pictures_text(format.pixels));
  decode(typed, false);
  last_input = Clock::now();
}

bool open_terminal(std::string& cause) {
  // Without a terminal, that is the reason, whatever TERM says.
  if (!on_a_terminal(cause)) return false;
  const char* term = std::getenv("TERM");
  if (!read_terminal_type(term, type, cause)) return false;
  if (!take_terminal(cause, type)) return false;
  decoder = new_key_decoder(term, locale_is_utf8());
  if (!decoder) {
    give_back_terminal();
    cause = "the terminal's keys cannot be read";
    return false;
  }
  ask_what_terminal_shows();
  measure_terminal();
  when_recording_done(wake_session);
  append_title();
  start_pacing(Clock::now());
  set_port(Port{terminal_wait_for_key, terminal_poll, true, close_terminal});
  return true;
}
