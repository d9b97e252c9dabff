// The terminal face: the terminal asked what it shows, frames of the screen written
// without ever holding up the drawing, keys read and decoded, all as the face's hooks in
// the faces' loop. The terminal's modes and signals are in terminal_session, the
// questions in terminal_queries, what is read in terminal_input, what is written in
// terminal_output, the pictures in terminal_picture.
#include "faces/terminal/terminal_face.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstdlib>

#include "faces/common/ansi_screen.h"
#include "faces/common/face_commands.h"
#include "faces/terminal/terminal_input.h"
#include "faces/terminal/terminal_output.h"
#include "faces/terminal/terminal_pacing.h"
#include "faces/terminal/terminal_session.h"

namespace {

// While drawing, keys are read every 2 ms, and what is left of a frame written every
// quarter of a millisecond (a pseudo-terminal takes some 15 KB at a time).
constexpr auto read_spacing = std::chrono::milliseconds(2);
constexpr auto write_spacing = std::chrono::microseconds(250);

// How long the terminal has to answer a round of questions, or the last status requests.
constexpr int answer_wait_ms = 1000;
constexpr auto answer_wait = std::chrono::milliseconds(answer_wait_ms);

TerminalState terminal;

void handle_session_events() {
  SessionEvents events = take_session_events();
  if (events.stop_signal) throw ProgramExit{128 + events.stop_signal, exit_reason::signal};
  if (events.resumed) {
    // Back from a stop, on a fresh alternate screen: the frame cut off is not finished.
    terminal.output.clear();
    terminal.written = 0;
    frame_lost(terminal.pace);
    answers_forgotten(terminal.pace);
    owe_answers(0);
    append_title(terminal);
  }
  if (events.resized || events.resumed) measure_terminal(terminal);
}

PaceClock::time_point next_deadline(PaceClock::time_point until) {
  if (terminal.input_incomplete) {
    until = std::min(until, terminal.last_input +
                                std::chrono::milliseconds(key_decoder_wait_ms(terminal.decoder)));
  }
  if (terminal.output.empty()) {
    until = std::min(until, next_frame_time(terminal.pace, PaceClock::now(), screen_changed(terminal)));
  }
  return std::min(until, next_capture_time(*terminal.common));
}

// Sleeps until the deadline, or until a key, a signal or room for output comes.
void wait_for_events(PaceClock::time_point deadline) {
  int timeout = -1;
  if (deadline != PaceClock::time_point::max()) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - PaceClock::now()).count();
    timeout = static_cast<int>(std::clamp<long long>(left, 0, 60'000));
  }
  // Too many keys decoded but not queued: the terminal is not read until they are.
  const short reading = reading_terminal(terminal) ? POLLIN : 0;
  const short writing = terminal.output.empty() ? 0 : POLLOUT;
  pollfd watched[] = {{tty_input_fd(), reading, 0},
                      {signal_wake_fd(), POLLIN, 0},
                      {tty_output_fd(), writing, 0}};
  if (poll(watched, 3, timeout) > 0 && (watched[0].revents & (POLLHUP | POLLERR | POLLNVAL))) {
    record_hangup();
  }
}

// Signals, keys, and the rest of a frame; the keys decoded before are handed on at every
// look, the terminal read only so often.
void pump(PaceClock::time_point now, bool woken) {
  handle_session_events();
  if (woken || now - terminal.last_read >= read_spacing) {
    terminal.last_read = now;
    read_keys(terminal, now);
  } else {
    deliver_inputs(terminal);
  }
  if (!terminal.output.empty() && (woken || now - terminal.last_write >= write_spacing)) {
    terminal.last_write = now;
    write_some(terminal);
  }
}

// A frame when one is due (terminal_pacing); screenshots, recordings and the title.
void show(PaceClock::time_point now, bool) {
  terminal.pace.answers_read = reading_terminal(terminal);
  if (frame_due(terminal.pace, now, screen_changed(terminal), terminal.output.empty())) {
    start_frame(terminal, now);
  }
  if (attend_to_captures(*terminal.common, now, true).title) append_title(terminal);
}

void sleep(PaceClock::time_point until) { wait_for_events(next_deadline(until)); }

void wait() { wait_for_events(next_deadline(PaceClock::time_point::max())); }

// The answers to the status requests written, read before the terminal is given back (up
// to a second), so that none comes to the shell after the program; not on a signal, which
// ends the program at once.
void await_answers() {
  const PaceClock::time_point until = PaceClock::now() + answer_wait;
  while (answers_awaited(terminal.pace) && PaceClock::now() < until) {
    terminal.inputs.clear();  // keys typed now are too late for the program
    wait_for_events(until);
    char bytes[512];
    const ssize_t count = read(tty_input_fd(), bytes, sizeof bytes);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) break;
    if (count > 0) decode(terminal, std::string_view(bytes, static_cast<std::size_t>(count)), false);
  }
}

int close_terminal(const ProgramExit& exit) {
  // The way out begins by ending whatever picture was being written.
  terminal.output.clear();
  terminal.written = 0;
  frame_lost(terminal.pace);
  if (exit.reason != exit_reason::signal) await_answers();
  give_back_terminal();
  // The closing screen stays in the terminal as it stayed on the PC's text screen.
  if (exit.reason == exit_reason::end_program && screen_view.mode == ScreenMode::text) {
    write_all_to_terminal(ansi_closing_screen(text_colors(terminal), terminal.columns));
  }
  free_key_decoder(terminal.decoder);
  terminal.decoder = nullptr;
  return finish_captures(*terminal.common, exit.status);
}

constexpr FaceHooks hooks{pump, show, sleep, wait, PaceClock::duration::zero(), close_terminal};

// Asks the terminal what it shows; the keys typed meanwhile go to the decoder.
void ask_what_terminal_shows() {
  std::string typed;
  TerminalAnswers& answers = terminal.answers;
  answers = TerminalAnswers{};
  ask_terminal(first_queries(), answers, typed, answer_wait_ms);
  if (answers.sixels && !answers.kitty) ask_terminal(sixel_queries(), answers, typed, answer_wait_ms);
  set_picture_format(terminal.picture, choose_format(answers, terminal.type.direct_colors,
                                                     terminal.type.colors, terminal.type.bold));
  set_pictures_clear(clear_pictures_text(terminal.picture.format.pixels));
  decode(terminal, typed, false);
  terminal.last_input = PaceClock::now();
}

}  // namespace

bool open_terminal(FaceCommon& common, std::string& cause) {
  terminal.common = &common;
  // Without a terminal, that is the reason, whatever TERM says.
  if (!on_a_terminal(cause)) return false;
  const char* term = std::getenv("TERM");
  if (!read_terminal_type(term, terminal.type, cause)) return false;
  if (!take_terminal(cause, terminal.type)) return false;
  terminal.decoder = new_key_decoder(term, locale_is_utf8());
  if (!terminal.decoder) {
    give_back_terminal();
    cause = "the terminal's keys cannot be read";
    return false;
  }
  ask_what_terminal_shows();
  measure_terminal(terminal);
  common.captures.recorder.wake = wake_session;
  append_title(terminal);
  start_pacing(terminal.pace, PaceClock::now(), terminal.answers.status_reports);
  start_face_loop(common.loop, hooks);
  // The title says that the keys typed while a script is typed wait: without one, they
  // are taken as they come.
  hold_keys_behind_script(!terminal.type.title_start.empty());
  return true;
}
