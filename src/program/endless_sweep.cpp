#include "program/renderer.h"

Transfer endless_sweep(ProgramState& state) {
  begin_figure(state);
  draw_rays(state, true);  // ends only at a stop answer
  return Transfer::show_panel;
}
