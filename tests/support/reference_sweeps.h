#pragma once
// The sweeps as their rule reads, point after point: compute_point, the colour by the
// colour mode and the sweep's floor rule, plot_point, poll_key, and the prompt after a
// key. The program draws its rays in batches, with or without workers; the tests hold it
// to these. Header only.
#include "numeric/colour_rule.h"
#include "program/layout.h"
#include "program/renderer.h"
#include "screen/services.h"

namespace reference {

// One point of the current angle and radius; true when its poll found a key.
inline bool draw_point(ProgramState& s, bool endless) {
  compute_point(s, aim_ray(s.angle));
  if (s.random_colors == 1) {
    random_seed = next_seed(random_seed);
    s.point_color = numeric::random_colour(random_seed);  // next_random * 14 + 1
  }
  if (s.random_colors == 0) {
    s.point_count = s.point_count + 1;
    s.point_color = numeric::fading_colour(s.point_count);  // 15 - point_count / 10000
  }
  if (!endless && s.point_color < 1) s.point_color = 15;
  if (endless && s.point_color < 0) s.point_count = 0;
  plot_point(s.point_x, s.point_y, s.point_color);
  s.last_key = poll_key();
  return !s.last_key.empty();
}

inline Transfer finite_sweep(ProgramState& s) {
  s.sweep_limit = s.angle_revolution;
  s.sweep_step = s.angle_step;
  s.angle = 0;
  while (angle_in_sweep(s.angle, s.sweep_limit, s.sweep_step)) {
    for (s.radius = 1; s.radius <= ray_points; s.radius = s.radius + 1) {
      if (draw_point(s, false) && interruption_prompt(s) == PromptAnswer::stop) {
        return Transfer::show_panel;
      }
    }
    s.angle = s.angle + s.sweep_step;
  }
  s.menu_row = 3;
  locate(4, 1);
  set_text_color(15);
  print_text_line("->");
  return Transfer::show_panel;
}

inline Transfer endless_sweep(ProgramState& s) {
  begin_figure(s);
  for (;;) {
    s.angle = s.angle + s.angle_step;
    for (s.radius = 1; s.radius <= ray_points; s.radius = s.radius + 1) {
      if (draw_point(s, true)) {
        if (interruption_prompt(s) == PromptAnswer::stop) return Transfer::show_panel;
        break;  // a continue goes on at radius 1 of the next angle
      }
    }
  }
}

inline Transfer render_figure(ProgramState& s) {
  if (s.endless_cycle == 1) return reference::endless_sweep(s);
  begin_figure(s);
  return reference::finite_sweep(s);
}

}  // namespace reference
