#pragma once
// The terminal backend: the screen shown in the terminal on standard input and output
// (over SSH, without a desktop) and the key queue fed from its keyboard. Graphics mode
// becomes a picture (pixels or coloured symbols), text mode real text; QUIT leaves the
// closing screen in the terminal with the prompt following at the cursor.
#include <string>

#include "platform/program_exit.h"

// Takes the terminal over; false, with the cause, when standard input or output is none.
bool open_terminal(std::string& cause);
// Gives the terminal back (and, after QUIT, writes the closing screen in its normal
// screen); returns the exit status of the run.
int close_terminal(const ProgramExit& exit);

// The backend's side of read_key and poll_key.
void terminal_wait_for_key();
void terminal_poll();
