/*
 * Begins a figure and runs its endless or finite sweep; a finite one left by a stop is not tallied
 * as whole.
 */
#include "program/figure_tally.h"
#include "program/layout.h"
#include "program/renderer.h"
#include "screen/services.h"

Transfer render_figure(ProgramState& state) {
  if (state.endless_cycle == 1) return endless_sweep(state);
  begin_figure(state);
  return finite_sweep(state);
}

Transfer finite_sweep(ProgramState& state) {
  state.sweep_limit = state.angle_revolution;
  state.sweep_step = state.angle_step;
  state.angle = 0;
  // A limit that already excludes angle 0 draws no ray, yet the figure counts as whole.
  if (angle_in_sweep(state.angle, state.sweep_limit, state.sweep_step) &&
      !draw_rays(state, false)) {
    return Transfer::show_panel;
  }
  tally_figure_whole();
  state.menu_row = 3;
  locate(4, 1);
  set_text_color(15);
  print_text_line("->");
  return Transfer::show_panel;
}
