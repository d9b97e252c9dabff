#pragma once
// The loop of the faces a person sees (the window, the terminal, the web page), written
// once: at each of the face's looks while the program draws, the points polled since are
// held to the speed cap, the face's input taken and the screen shown, and a pause holds
// the drawing; while the program waits for a key the face shows what it drew and waits
// for its events. A face gives its hooks; the loop counts, paces and sleeps.
#include "faces/common/speed_cap.h"
#include "screen/face.h"

struct FaceHooks {
  // Takes the face's input: its events, the keys for the key queue (none while paused),
  // its own commands; throws to end the run where the face was closed or a signal came.
  // `woken`: just after a sleep or a wait, when something may have come; otherwise the
  // face may let the look pass, to keep its own spacing.
  void (*pump)(PaceClock::time_point now, bool woken);
  // Shows the screen where it changed, as often as the face shows frames while the
  // program draws; at once when `waiting` (for a key, or in a pause).
  void (*show)(PaceClock::time_point now, bool waiting);
  // Holds the drawing until `until`, or less long; sooner for an event where the face
  // can tell.
  void (*sleep)(PaceClock::time_point until);
  // Waits for the face's next event, or as long as the face has nothing else to do.
  void (*wait)();
  // Under a cap, sleeps shorter than this are not taken: the points run ahead until they
  // are that far ahead, then sleep it off, so that the rate holds on average.
  PaceClock::duration shortest_sleep;
  // What becomes of the last screen once the run has ended (the face's finish).
  int (*finish)(const ProgramExit& exit);
};

// What the loop keeps of the face it runs: its hooks, the speed cap, and pause, which a
// person asks of the face: the face neither returns from a poll nor gives the program a
// key, so the program stands where it is; the keys typed meanwhile are dropped.
struct FaceLoop {
  FaceHooks hooks{};
  SpeedCap speed;
  bool paused = false;
};

// Makes the face with these hooks the one in use, with a person at its keyboard. The
// core's calls carry no record: the loop is the one they reach until another starts, and must
// last as long.
void start_face_loop(FaceLoop& loop, const FaceHooks& hooks);
// Waits on the face until a key waits for the program, as the face's wait for a key.
void wait_on_face_for_key(FaceLoop& loop);
void toggle_pause(FaceLoop& loop, PaceClock::time_point now);
// Ctrl+F11 and Ctrl+F12: the next cap below or above, the pace started again from now.
void step_speed(FaceLoop& loop, bool faster, PaceClock::time_point now);

// A signal that ends the run (SIGINT, SIGTERM and the like): status 128 + its number.
namespace exit_reason {
constexpr ExitReason signal = "signal";
}
