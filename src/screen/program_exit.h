#pragma once
// How a run of the program ends. Every end unwinds to the runner that started the program
// (the picture tool, a test, or main), which knows what to do with the screen.
enum class ExitReason {
  end_program,    // QUIT's closing screen: status 0
  error_stop,     // "Illegal function call": status 1
  keys_used_up,   // memory backend: the script is used up and the program waits for a key
  poll_limit,     // memory backend: too many polls with no key taken
  window_closed,  // the user closed the window
  signal          // SIGINT, SIGTERM and the like
};

struct ProgramExit {
  int status;
  ExitReason reason;
};

// Stops the program with the error message: the message and the place on a new line of
// the screen, then "Hit any key to return to system", a key awaited when the keyboard is
// a person's, and the end with status 1.
[[noreturn]] void illegal_function_call(const char* place);
