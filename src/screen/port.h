#pragma once
// The whole seam between the machine and the face that shows it: the program that starts
// (vorelint, the picture tool, a test) sets the port once, before the run, to one of the
// backends in src/backends/. The screen services call it; nothing in the core names a
// backend. A backend only shows the in-memory screen and feeds the key queue.
struct ProgramExit;

struct Port {
  // Returns once the key queue holds a key; shows the screen first, where there is one.
  void (*wait_for_key)();
  // Lets the backend queue the keys that are due now; never waits. Called after every
  // point of a drawing, so it must cost next to nothing.
  void (*poll)();
  // A person at the keyboard: an error stop then waits for a key before the end.
  bool attended;
  // What becomes of the last screen once the run has ended (shown on, written to the
  // terminal, left to the caller); gives the program's exit status.
  int (*finish)(const ProgramExit& exit);
};

// The port in use. Until one is set, a keyboard that gives no key: a wait ends the run.
extern Port port;
