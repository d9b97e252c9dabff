#pragma once
// The seam between the program and a face that shows it (the window, the terminal, the
// web page, the scripted keyboard of the picture tool and the tests): all that a face
// takes from the core. The core calls the face only through its Face; the face reads
// the screen, hands keys over and may end the run, and writes nothing else of the core.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "screen/pc_keys.h"
#include "screen/screen_model.h"

// Why a run ended, by name. The program's own two ends are here; a face that ends a run
// (the window closed, a key script used up) names a reason of its own beside it, which
// the core never reads.
using ExitReason = std::string_view;
namespace exit_reason {
constexpr ExitReason end_program = "end_program";  // QUIT's closing screen
constexpr ExitReason error_stop = "error_stop";    // "Illegal function call"
// A face ended the run to start the program again from new keys (start_again).
constexpr ExitReason start_again = "start_again";
}  // namespace exit_reason

// Every end of a run is thrown to the runner that started the program (the picture tool,
// a test, main), which hands it to the face's finish.
struct ProgramExit {
  int status;
  ExitReason reason;
};

// What the core calls a face by. The core asks the face how many polls may pass before
// it has to be called again, so that the poll after every point costs a count in its
// common case.
struct Face {
  // Returns once the key queue holds a key; shows the screen first, where there is one.
  // Gives the polls that may pass before the next call of poll.
  int (*wait_for_key)();
  // Called once the polls given by the last call (of either) have passed, `polls` of
  // them: queues the keys that are due now, and never waits but while the drawing is
  // held (a pause). Gives the polls that may pass before it is called again: the face
  // answers from its clock, its key script, and whatever else it has to look at.
  int (*poll)(int polls);
  // A person at the keyboard: an error stop then waits for a key before the end.
  bool person_at_keyboard;
  // What becomes of the last screen once the run has ended (shown on, written to the
  // terminal, left to the caller); gives the program's exit status.
  int (*finish)(const ProgramExit& exit);
};

// Makes these the calls the core makes of the face: the next poll calls it.
void set_face(const Face& face);
// The polls that passed since the face was last called, which the next call of poll
// tells it of; a wait for a key tells of none, so that a face that counts every poll
// (the scripted keyboard's clock of a video) takes them from here as it waits.
int polls_not_yet_told();

// The face's half of the key queue. push_key is false when the queue is full and the key
// not queued: a face that can hold keys back asks for room first, so that nothing typed
// is lost.
bool push_key(Key key);
unsigned key_room();  // how many more keys the queue takes
bool key_waiting();
void clear_keys();

// The keys given at the start of a run (vorelint --keys, --keys-from, the page's address)
// while they are still being typed: the keys a person types meanwhile wait behind them
// where the face says so (it shows that they wait, and how to drop the rest of the
// script: drop_start_keys, after which they follow); a face that cannot say so has them
// taken as they come (hold_keys_behind_script(false), after set_face).
bool start_keys_typed();
void drop_start_keys();
void hold_keys_behind_script(bool hold);

// The screen as the program left it, to be shown; its count of writes tells a face
// whether it changed since the face last showed it.
extern const Screen& screen_view;

// Told of every point the program plots (plot_point), in order, as the program's singles
// give it: where it is and its colour before either is rounded, and whether it was drawn
// (false for a point outside the viewport or not finite). A point whose colour stops the
// program with an error is not told of. None by default; set for a run, it costs the
// drawing nothing while unset.
using PlotObserver = void (*)(float x, float y, float color, bool drawn);
void observe_plots(PlotObserver observer);

// A key of a key script: pressed when the program waits, or taken by poll after_polls + 1
// after the key before it was taken.
constexpr std::int64_t pressed_when_waiting = -1;
struct ScriptedKey {
  Key key;
  std::int64_t after_polls = pressed_when_waiting;
};

// Ends the run for a new one from start-up, as a new process would begin it, which types
// the keys of the script first as vorelint --keys-from types a picture's (a picture
// dropped on the face, a link pasted): thrown as a ProgramExit with the reason
// start_again, which the runner takes for the new run. The script must be good:
// key_script_error says what is wrong with one, empty where nothing is.
[[noreturn]] void start_again(std::string_view script);
std::string key_script_error(std::string_view script);

// The script of the keys that led to the screen as it stands, in the picture tool's
// language: the keys the program took, and, while it draws, <after N> for the polls
// since the last one (the screen at poll N + 1). Nothing once the log of the keys has
// grown past its bound (key_log_full): no script then gives this screen.
std::optional<std::string> screen_key_script();

// What the screen shows, in words (a picture's Description, the page's canvas): the
// parameters as the panel shows them and how far the figure went, from the program's
// state; empty before the program has started.
std::string screen_description();
bool key_log_full();
