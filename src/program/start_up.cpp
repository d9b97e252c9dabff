/*
 * Sets mode 12 first, since draw_ellipse fails outside graphics mode, then fills the state's
 * defaults, draws the opening screen and passes control to the panel.
 */
#include "program/console.h"
#include "program/layout.h"
#include "screen/services.h"

Transfer start_up(ProgramState& state) {
  set_screen_mode(12);
  clear_screen();

  state.center_x = figure_centre_x;
  state.center_y = figure_centre_y;
  state.focus_distance = 200;
  state.angle_step = 0.031f;
  state.internal_color = 8;
  state.border_color = 14;
  state.angle_revolution = 3.14f;

  // Text and number change together: at 1 choose_point_color takes a random colour per point, at 0
  // one from the point count.
  state.curve_colors_text = "RND";
  state.random_colors = 1;
  state.cycle_text = "NO";
  state.endless_cycle = 0;

  locate(27, 1);
  set_text_color(13);
  print_text_line(title_text);
  set_text_color(9);
  locate(28, 1);
  print_text_line(notice_text);
  // The ring around the monogram, in screen coordinates: no viewport is set yet.
  draw_ellipse(15, 423, 11, 13, 0.7f);

  set_figure_viewport(state);
  return Transfer::show_panel;
}
