#pragma once
// The terminal taken over for the run and given back as it was on every way out: at the
// end, on the signals that end a program (ending_signals.h: the program then ends with
// 128 + the signal), on suspend (SIGTSTP, taken again on SIGCONT) and on a crash (the
// handler restores, then the signal takes its course). Raw keys without echo, mouse
// reporting off, the alternate screen, the cursor hidden; stderr is held back meanwhile
// and written out afterwards.
#include <csignal>
#include <string>

#include "faces/terminal/terminal_type.h"

struct SessionEvents {
  int stop_signal = 0;   // the signal that ends the run, or 0
  bool resized = false;  // the terminal changed its size
  bool resumed = false;  // the program was continued after a stop: the terminal is ours again
};

// Whether standard input and output are a terminal; false with the cause when not.
bool on_a_terminal(std::string& cause);

// Takes the terminal on standard input and output; false with the cause when it is none.
bool take_terminal(std::string& cause, const TerminalType& type);
// The sequence that removes pictures the plain clear leaves, written first on the way out
// from now on (none at first, since a terminal may complain of what it does not know).
void set_pictures_clear(const std::string& clear_pictures);
// Gives it back: the alternate screen left, colours reset, cursor shown, line mode and
// echo back, stderr's held messages written. Does nothing when it is not taken.
void give_back_terminal();
// The same at once, without putting the signal handlers back: for an end that no signal
// tells of (a sanitizer's report); safe in a signal handler.
void give_back_terminal_at_once();

// The events the signals reported since the last call; after a resume the terminal has
// been taken again and the screen must be drawn afresh.
SessionEvents take_session_events();
// Records that the terminal hung up (found on reading or writing it): the run then ends
// as on SIGHUP.
void record_hangup();

// The status requests written and not answered yet: a suspension reads their answers
// (up to a second) before it gives the terminal back, so that none comes to the shell.
void owe_answers(int count);

int tty_input_fd();
int tty_output_fd();  // non-blocking where the terminal could be opened again
int signal_wake_fd();  // readable when a signal arrived, or wake_session was called
// Ends a wait on signal_wake_fd from any thread (a recording's writer, done).
void wake_session();

// Writes as much as the terminal takes now; false when it is gone. Suspension waits
// until the write is done, so that nothing is written half into the normal screen.
bool write_to_terminal(const std::string& text, std::size_t& written);
// Writes all of it, waiting if need be (for the small texts at the end of the run).
void write_all_to_terminal(const std::string& text);
// The terminal's size in cells and, where it tells, pixels.
bool terminal_size(int& columns, int& rows, int& width_pixels, int& height_pixels);
