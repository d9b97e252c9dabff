#pragma once
// Everything the program knows, in one record with one instance for the whole run.
// Numbers are single precision, also where they hold colours, rows, flags and counts.
#include "screen/short_text.h"

struct ProgramState {
  float center_x = 0;
  float center_y = 0;
  float focus_distance = 0;
  float angle_step = 0;
  float internal_color = 0;
  float border_color = 0;
  float angle_revolution = 0;
  ShortText curve_colors_text;
  float random_colors = 0;
  ShortText cycle_text;
  float endless_cycle = 0;
  float menu_row = 0;
  float angle = 0;
  float point_count = 0;
  ShortText last_key;
  float go_requested = 0;
  float radius = 0;
  float sweep_limit = 0;
  float sweep_step = 0;
  float point_y = 0;
  float point_x = 0;
  float distance_to_focus = 0;
  float bend = 0;
  float bent_angle = 0;
  float point_color = 0;
};

// Where control goes next. The console and the renderer hand over to each other by
// returning one of these to the program's loop, so nothing builds up on the stack however
// often the user draws and returns.
enum class Transfer { show_panel, render_figure };
