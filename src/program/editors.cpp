// The editors of the panel's items and GO.
#include "program/console.h"
#include "screen/services.h"

namespace {

using Action = void (*)(ProgramState&);

// The editor loop shared by the seven items: the value row, what "+" and "-" do, and the
// forms in which the value is shown while editing and on leaving.
void edit_item(ProgramState& state, float value_row, Action plus, Action minus,
               Action show_editing, Action show_leaving) {
  for (;;) {
    locate(value_row, 1);
    print_text("->");  // in the colour in force: 12 or 15 on the first pass, 15 after
    set_text_color(15);
    show_editing(state);
    state.last_key = read_key();
    if (state.last_key == ShortText("+")) plus(state);
    if (state.last_key == ShortText("-")) minus(state);
    if (state.last_key == ShortText("4")) {
      locate(value_row, 1);
      set_text_color(12);
      print_text("->");
      show_leaving(state);
      return;
    }
  }
}

// A "+" adds the step and stores the single; above the bound the field takes the clamp
// value. A "-" adds the negative step; below the bound, its clamp value.
void step_up(float& field, float step, float bound, float clamp) {
  field = field + step;
  if (field > bound) field = clamp;
}
void step_down(float& field, float step, float bound, float clamp) {
  field = field + -step;
  if (field < bound) field = clamp;
}

void raise_border_color(ProgramState& s) { step_up(s.border_color, 1, 15, 15); }
void lower_border_color(ProgramState& s) { step_down(s.border_color, 1, 0, 0); }
void raise_internal_color(ProgramState& s) { step_up(s.internal_color, 1, 15, 15); }
void lower_internal_color(ProgramState& s) { step_down(s.internal_color, 1, 0, 0); }
void raise_angle_step(ProgramState& s) { step_up(s.angle_step, 0.001f, 1, 1); }
// The lower bound is 0.005 but the clamp value 0.001: a step below 0.005 is reached only
// by "+" from 0.001.
void lower_angle_step(ProgramState& s) { step_down(s.angle_step, 0.001f, 0.005f, 0.001f); }
void raise_focus_distance(ProgramState& s) { step_up(s.focus_distance, 5, 500, 500); }
void lower_focus_distance(ProgramState& s) { step_down(s.focus_distance, 5, 0, 0); }
// No upper limit.
void raise_angle_revolution(ProgramState& s) { s.angle_revolution = s.angle_revolution + 0.19625f; }
void lower_angle_revolution(ProgramState& s) { step_down(s.angle_revolution, 0.19625f, 0, 0); }
void choose_random_colors(ProgramState& s) {
  s.curve_colors_text = "RND";
  s.random_colors = 1;
}
void choose_fading_colors(ProgramState& s) {
  s.curve_colors_text = "RCH";
  s.random_colors = 0;
}
void switch_cycle_on(ProgramState& s) {
  s.cycle_text = "YES";
  s.endless_cycle = 1;
}
// "NO " covers the S of "YES" in place.
void switch_cycle_off(ProgramState& s) {
  s.cycle_text = "NO ";
  s.endless_cycle = 0;
}

void show_border_color(ProgramState& s) { print_number_line(s.border_color); }
void show_internal_color(ProgramState& s) { print_number_line(s.internal_color); }
void show_focus_distance(ProgramState& s) { print_number_line(s.focus_distance); }
void show_angle_step(ProgramState& s) {
  print_number(shown_angle_step(s));
  print_text_line("  ");
}
void show_angle_revolution_editing(ProgramState& s) {
  print_number(shown_angle_revolution(s));
  print_text_line("    ");
}
// Without the four blanks: those of the last editing pass stay on the screen.
void show_angle_revolution_leaving(ProgramState& s) {
  print_number_line(shown_angle_revolution(s));
}
void show_curve_colors(ProgramState& s) { print_text_line(s.curve_colors_text.view()); }
void show_cycle(ProgramState& s) { print_text_line(s.cycle_text.view()); }

}  // namespace

void edit_border_color(ProgramState& state) {
  edit_item(state, 4, raise_border_color, lower_border_color, show_border_color,
            show_border_color);
}

void edit_internal_color(ProgramState& state) {
  edit_item(state, 6, raise_internal_color, lower_internal_color, show_internal_color,
            show_internal_color);
}

void edit_angle_step(ProgramState& state) {
  edit_item(state, 8, raise_angle_step, lower_angle_step, show_angle_step, show_angle_step);
}

void edit_focus_distance(ProgramState& state) {
  edit_item(state, 10, raise_focus_distance, lower_focus_distance, show_focus_distance,
            show_focus_distance);
}

void edit_angle_revolution(ProgramState& state) {
  edit_item(state, 12, raise_angle_revolution, lower_angle_revolution,
            show_angle_revolution_editing, show_angle_revolution_leaving);
}

void edit_curve_colors(ProgramState& state) {
  edit_item(state, 14, choose_random_colors, choose_fading_colors, show_curve_colors,
            show_curve_colors);
}

void edit_endless_cycle(ProgramState& state) {
  edit_item(state, 16, switch_cycle_on, switch_cycle_off, show_cycle, show_cycle);
}

void request_go(ProgramState& state) {
  state.go_requested = 1;
  locate(18, 1);
  set_text_color(12);
  print_text_line("->");
  set_text_color(15);
}
