#include "program/console.h"
#include "program/description.h"
#include "program/renderer.h"
#include "screen/keyboard.h"
#include "screen/screen.h"

namespace {

// The state the words of the screen describe: the running program's, and once a run has
// ended, a copy of its last.
const ProgramState* described = nullptr;
ProgramState last_state;

struct DescribedRun {
  const ProgramState& state;
  explicit DescribedRun(const ProgramState& running) : state(running) { described = &state; }
  ~DescribedRun() {
    last_state = state;
    described = &last_state;
  }
  DescribedRun(const DescribedRun&) = delete;
  DescribedRun& operator=(const DescribedRun&) = delete;
};

}  // namespace

void run_program(ProgramState& state) {
  const DescribedRun run(state);
  Transfer next = start_up(state);
  for (;;) {
    switch (next) {
      case Transfer::show_panel: next = show_panel(state); break;
      case Transfer::render_figure: next = render_figure(state); break;
    }
  }
}

void start_as_new() {
  reset_screen();
  random_seed = starting_random_seed;
  figure_tally = FigureTally{};
}

ProgramExit run_until_end() {
  for (;;) {
    ProgramState state;
    try {
      run_program(state);
    } catch (const ProgramExit& exit) {
      if (exit.reason != exit_reason::start_again) return exit;
    }
    // Outside the handler: each run starts from the runner's own frame.
    start_as_new();
    begin_run_again();
  }
}

std::string screen_description() {
  return described ? describe_program(*described, figure_tally) : std::string();
}
