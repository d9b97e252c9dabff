#include "program/drawing_threads.h"
#include "program/figure_tally.h"
#include "program/layout.h"
#include "program/renderer.h"
#include "screen/services.h"

Transfer render_figure(ProgramState& state) {
  if (state.endless_cycle == 1) return endless_sweep(state);
  begin_figure(state);
  return finite_sweep(state);
}

static bool angle_in_sweep(const ProgramState& state) {
  return angle_in_sweep(state.angle, state.sweep_limit, state.sweep_step);
}

Transfer finite_sweep(ProgramState& state) {
  state.sweep_limit = state.angle_revolution;
  state.sweep_step = state.angle_step;
  state.angle = 0;
  if (angle_in_sweep(state) && may_draw_ahead(state, false)) {
    if (!draw_ahead(state, false)) return Transfer::show_panel;
  } else {
    while (angle_in_sweep(state)) {
      RayPoints ray = start_ray(state.angle);
      for (state.radius = 1; state.radius <= ray_points; state.radius = state.radius + 1) {
        take_point(state, ray);
        colour_point(state, FloorRule::finite);
        if (plot_and_poll(state) && interruption_prompt(state) == PromptAnswer::stop) {
          return Transfer::show_panel;
        }
      }
      state.angle = state.angle + state.sweep_step;
    }
  }
  tally_figure_whole();
  state.menu_row = 3;
  locate(4, 1);
  set_text_color(15);
  print_text_line("->");
  return Transfer::show_panel;
}
