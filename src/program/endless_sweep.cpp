#include "program/layout.h"
#include "program/renderer.h"
#include "screen/services.h"

Transfer endless_sweep(ProgramState& state) {
  begin_figure(state);
  for (;;) {
    state.angle = state.angle + state.angle_step;
    RayPoints ray = start_ray(state.angle);
    for (state.radius = 1; state.radius <= ray_points; state.radius = state.radius + 1) {
      take_point(state, ray);
      choose_point_color(state);
      // The fade starts again after its colour has gone below 0; the point itself is
      // still drawn in the colour just computed (a value just below 0 rounds to 0).
      if (state.point_color < 0) state.point_count = 0;
      if (plot_and_poll(state)) {
        if (interruption_prompt(state) == PromptAnswer::stop) return Transfer::show_panel;
        break;  // a continue resumes at radius 1 of the next angle
      }
    }
  }
}
