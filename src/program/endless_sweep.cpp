/*
 * Draws ray after ray with no angle limit until the prompt is answered with stop.
 */
#include "program/drawing_threads.h"
#include "program/layout.h"
#include "program/renderer.h"
#include "screen/services.h"

Transfer endless_sweep(ProgramState& state) {
  begin_figure(state);
  if (may_draw_ahead(state, true)) {
    // The result can be dropped: either outcome leads to the panel.
    draw_ahead(state, true);
    return Transfer::show_panel;
  }
  for (;;) {
    // Stepped before drawing, so from angle 0 with step 0.005 the first ray lies at 0.005.
    state.angle = state.angle + state.angle_step;
    RayPoints ray = start_ray(state.angle);
    for (state.radius = 1; state.radius <= ray_points; state.radius = state.radius + 1) {
      take_point(state, ray);
      colour_point(state, FloorRule::endless);
      if (plot_and_poll(state)) {
        if (interruption_prompt(state) == PromptAnswer::stop) return Transfer::show_panel;
        break;  // a continue resumes at radius 1 of the next angle
      }
    }
  }
}
