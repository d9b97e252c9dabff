// How both sweeps begin a figure: in a fresh viewport, with the circle around the centre.
#include "program/console.h"
#include "program/figure_tally.h"
#include "program/renderer.h"
#include "screen/services.h"

void begin_figure(ProgramState& state) {
  set_figure_viewport(state);
  draw_ellipse(state.center_x, state.center_y, 5);  // in the text colour, 15 at GO
  tally_figure_begun(state.endless_cycle == 1);
}
