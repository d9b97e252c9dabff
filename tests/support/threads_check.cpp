/*
 * Runs a script of keys with several drawing threads and with one, and compares what was observed.
 * A run resets the screen and the random seed, starts the memory face, then goes through observe,
 * whose hooks append a report of the state at keys and polls. The state, the seed and the screen
 * are globals, so runs must follow one another, and each result is copied out before the next
 * begins.
 */
#include "support/threads_check.h"

#include <cstdlib>
#include <cstring>

#include "program/console.h"
#include "program/drawing_threads.h"
#include "program/renderer.h"
#include "screen/services.h"
#include "screen/screen.h"
#include "shot/state_report.h"
#include "support/screen_check.h"

namespace {

ProgramState observed_state;
// Points into the ObservedRun being filled. note_state dereferences it unchecked, so the observers
// must be off before observe sets it back to null.
std::vector<std::string>* noted = nullptr;

void note_state() { noted->push_back(state_report(observed_state, random_seed)); }

// The screen as a whole, the counts and places beside the pixels and cells included.
std::string screen_difference(const Screen& a, const Screen& b) {
  if (a.mode != b.mode) return "the screen mode";
  if (a.pixels != b.pixels) return "the pixels";
  // sizeof a.cells spans the whole grid only while the cells lie inside the Screen itself, as in a
  // std::array; for a vector it would be the size of the vector object.
  if (std::memcmp(a.cells.data(), b.cells.data(), sizeof a.cells) != 0) return "the text cells";
  if (a.cursor_row != b.cursor_row || a.cursor_column != b.cursor_column) return "the cursor";
  if (a.text_color != b.text_color) return "the text colour";
  if (a.viewport.left != b.viewport.left || a.viewport.top != b.viewport.top ||
      a.viewport.right != b.viewport.right || a.viewport.bottom != b.viewport.bottom) {
    return "the viewport";
  }
  if (a.writes != b.writes) {
    return "the count of writes (" + std::to_string(a.writes) + ", " + std::to_string(b.writes) + ")";
  }
  return "";
}

}  // namespace

int checked_threads() {
  static const int threads = [] {
    const char* given = std::getenv("VORELINT_CHECKED_THREADS");
    const int n = given ? std::atoi(given) : 4;
    // Text that is not a number gives 0 from atoi, so "abc" falls back to 4 just as 0 or too large
    // a count does.
    return n >= 1 && n <= max_drawing_threads ? n : 4;
  }();
  return threads;
}

namespace {

// Runs `run` on the state with the observers set and the threads; the screen's count of
// writes goes on across runs, so the run's own writes are kept.
template <typename Run>
ObservedRun observe(int threads, std::int64_t poll_every, const ProgramState& state, Run run) {
  ObservedRun observed;
  noted = &observed.states;
  set_drawing_threads(threads);
  observe_pressed_keys(note_state);
  observe_polls(poll_every, poll_every > 0 ? note_state : nullptr);
  // Taken after the caller has reset the screen and set its mode, so that preparation is not
  // counted: 120 here and 150 at the end leave 30.
  const std::uint64_t writes_before = screen.writes;
  observed_state = state;
  // Stands for a run that returns normally; a thrown ProgramExit replaces it.
  observed.run.exit = ProgramExit{0, exit_reason::end_program};
  try {
    run(observed_state);
  } catch (const ProgramExit& exit) {
    observed.run.exit = exit;
  }
  observe_pressed_keys(nullptr);
  observe_polls(0, nullptr);
  set_drawing_threads(1);
  // The closing note, made by hand once the hooks are off, so the list has an entry even when no
  // key was read.
  note_state();
  noted = nullptr;
  observed.run.state = observed_state;
  observed.run.random_seed = random_seed;
  observed.screen = screen;
  observed.screen.writes -= writes_before;
  observed.picture = screen_picture();
  return observed;
}

}  // namespace

ObservedRun observed_run(const std::vector<ScriptedKey>& keys, std::int64_t max_polls,
                         int threads, std::int64_t poll_every) {
  reset_screen();
  random_seed = starting_random_seed;
  start_memory_face(keys, max_polls);
  return observe(threads, poll_every, ProgramState{},
                 [](ProgramState& state) { run_program(state); });
}

ObservedRun observed_sweep(Renderer render, const ProgramState& state,
                           const std::vector<ScriptedKey>& keys, std::int64_t max_polls,
                           int threads, std::int64_t poll_every) {
  reset_screen();
  random_seed = starting_random_seed;
  start_memory_face(keys, max_polls);
  set_screen_mode(12);
  set_text_color(15);  // as GO leaves it
  return observe(threads, poll_every, state, [render](ProgramState& s) {
    // Any other transfer becomes an exit of its own, so that same_run compares it along with the
    // other exits.
    if (render(s) != Transfer::show_panel) throw ProgramExit{0, "no_panel"};
  });
}

::testing::AssertionResult same_run(const ObservedRun& ahead, const ObservedRun& alone,
                                    const std::string& name) {
  if (ahead.run.exit.status != alone.run.exit.status ||
      ahead.run.exit.reason != alone.run.exit.reason) {
    return ::testing::AssertionFailure()
           << name << ": ended with " << ahead.run.exit.reason << " (" << ahead.run.exit.status
           << "), alone with " << alone.run.exit.reason << " (" << alone.run.exit.status << ")";
  }
  // The shared length is compared before the counts, so that the earliest differing note is shown:
  // lists of 5 and 7 that part at note 3 are reported there, not as 5 against 7.
  for (std::size_t i = 0; i < ahead.states.size() && i < alone.states.size(); ++i) {
    if (ahead.states[i] != alone.states[i]) {
      return ::testing::AssertionFailure() << name << ": the state differs at its note " << i
                                           << " of " << alone.states.size() << ":\n"
                                           << ahead.states[i] << "-- alone:\n" << alone.states[i];
    }
  }
  if (ahead.states.size() != alone.states.size()) {
    return ::testing::AssertionFailure() << name << ": " << ahead.states.size()
                                         << " notes of the state, alone " << alone.states.size();
  }
  const std::string difference = screen_difference(ahead.screen, alone.screen);
  if (!difference.empty()) {
    ::testing::AssertionResult pictures = same_picture(ahead.picture, alone.picture, name);
    return ::testing::AssertionFailure() << name << ": the screen differs in " << difference
                                         << (pictures ? "" : "; ") << (pictures ? "" : pictures.message());
  }
  return ::testing::AssertionSuccess();
}

ProgramRun run_alone_and_ahead(const std::vector<ScriptedKey>& keys, std::int64_t max_polls,
                               const std::string& name) {
  // The order matters: each run resets the global screen, so the one made last, without extra
  // threads, is what the caller finds there.
  const ObservedRun ahead = observed_run(keys, max_polls, checked_threads());
  const ObservedRun alone = observed_run(keys, max_polls, 1);
  EXPECT_TRUE(same_run(ahead, alone, name));
  return alone.run;
}
