// The panel of parameters and the menu loop, the program's main loop.
#include <cmath>

#include "program/console.h"
#include "program/figure_tally.h"
#include "program/layout.h"
#include "screen/rounding.h"
#include "screen/services.h"

// The stored single times the scale, exact (24 bits times 10 at most) and never rounded to
// single first, rounded down; the quotient rounded to single. Rounding the product to
// single would show the starting step (just below 0.031) as .031 instead of .03. The
// quotient n / scale of a whole n lies 2^-35 of itself or more from every midpoint between
// singles (or on one), so rounding it to double first, as to extended, gives the same single.
static float truncated(float value, double scale) {
  return static_cast<float>(std::floor(static_cast<double>(value) * scale) / scale);
}

float shown_angle_step(const ProgramState& state) { return truncated(state.angle_step, 1000); }

float shown_angle_revolution(const ProgramState& state) {
  return truncated(state.angle_revolution, 100);
}

static void show_label(float row, const char* label) {
  locate(row, 1);
  print_text_line(label);
}

static void show_number_row(float row, float value, const char* blanks) {
  locate(row, 1);
  print_text("->");
  print_number(value);
  print_text_line(blanks);
}

static void show_text_row(float row, const ShortText& text) {
  locate(row, 1);
  print_text("->");
  print_text_line(text.view());
}

Transfer show_panel(ProgramState& state) {
  state.menu_row = 3;
  state.angle = 0;
  state.point_count = 0;

  locate(1, 1);
  set_text_color(12);
  print_text_line(" PARAMETERS :");
  show_label(3, "Color border");
  locate(4, 1);
  set_text_color(15);
  print_text("->");
  set_text_color(12);
  print_number(state.border_color);
  print_text_line(" ");
  show_label(5, "Internal color ");
  show_number_row(6, state.internal_color, " ");
  show_label(7, "Angle's step");
  show_number_row(8, shown_angle_step(state), "  ");
  show_label(9, "Focus distance");
  show_number_row(10, state.focus_distance, "  ");
  show_label(11, "Angle revolution");
  show_number_row(12, shown_angle_revolution(state), "  ");
  show_label(13, "Curve colors");
  show_text_row(14, state.curve_colors_text);
  show_label(15, "Infinitive cicle");
  show_text_row(16, state.cycle_text);
  show_label(17, "GO");
  show_label(18, "->");
  show_label(19, "QUIT");
  show_label(20, "->");
  return menu_loop(state);
}

using Handler = void (*)(ProgramState&);

// The handlers by item number, (menu_row - 1) / 2.
static const Handler handlers[10] = {
    nullptr,
    edit_border_color,
    edit_internal_color,
    edit_angle_step,
    edit_focus_distance,
    edit_angle_revolution,
    edit_curve_colors,
    edit_endless_cycle,
    request_go,
    show_exit_screen,
};

void set_figure_viewport(const ProgramState& state) {
  set_viewport(figure_left, figure_top, figure_right, figure_bottom, state.internal_color,
               state.border_color);
  tally_viewport_set();
}

static void run_handler(ProgramState& state) {
  float item = (state.menu_row - 1) / 2;
  handlers[round_half_even(item)](state);
  set_figure_viewport(state);
}

Transfer menu_loop(ProgramState& state) {
  for (;;) {
    state.last_key = read_key();
    if (state.last_key == ShortText("2")) {
      state.menu_row = state.menu_row + 2;
      if (state.menu_row > 20) state.menu_row = 3;
    }
    if (state.last_key == ShortText("8")) {
      state.menu_row = state.menu_row - 2;
      if (state.menu_row < 3) state.menu_row = 19;
    }
    if (state.last_key == ShortText("6")) run_handler(state);
    if (state.go_requested == 1) {
      state.go_requested = 0;
      return Transfer::render_figure;
    }
    draw_arrows(state);
  }
}

void draw_arrows(ProgramState& state) {
  for (state.radius = 4; state.radius <= 20; state.radius = state.radius + 2) {
    locate(state.radius, 1);
    set_text_color(12);
    print_text_line("->");
  }
  locate(state.menu_row + 1);
  set_text_color(15);
  print_text_line("->");
}
