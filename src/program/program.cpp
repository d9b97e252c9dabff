/*
 * Runs the start-up, then whichever stage the previous one returned, in an endless loop.
 */
#include "program/console.h"
#include "program/renderer.h"

void run_program(ProgramState& state) {
  Transfer next = start_up(state);
  for (;;) {
    switch (next) {
      case Transfer::show_panel: next = show_panel(state); break;
      case Transfer::render_figure: next = render_figure(state); break;
    }
  }
}
