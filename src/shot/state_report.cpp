/*
 * Turns a program state and a random seed into text, one named value a line, by appending to a
 * single string in a fixed order.
 */
#include "shot/state_report.h"

#include <cstdio>

#include "screen/quoted.h"

namespace {

void add_number(std::string& report, const char* name, double value) {
  char line[64];
  // Nine significant digits tell any two 32-bit floats apart: 0.1f prints as 0.100000001. A line
  // past 63 characters would be cut and lose its line break; the longest name here, 17 characters,
  // leaves ample room.
  std::snprintf(line, sizeof line, "%s %.9g\n", name, value);
  report += line;
}

void add_text(std::string& report, const char* name, const ShortText& text) {
  // A line break inside the text comes out escaped, so the field keeps to one line.
  report += std::string(name) + " " + quoted(text.view()) + "\n";
}

}  // namespace

std::string state_report(const ProgramState& s, std::uint32_t random_seed) {
  std::string r;
  add_number(r, "center_x", s.center_x);
  add_number(r, "center_y", s.center_y);
  add_number(r, "focus_distance", s.focus_distance);
  add_number(r, "angle_step", s.angle_step);
  add_number(r, "internal_color", s.internal_color);
  add_number(r, "border_color", s.border_color);
  add_number(r, "angle_revolution", s.angle_revolution);
  add_text(r, "curve_colors_text", s.curve_colors_text);
  add_number(r, "random_colors", s.random_colors);
  add_text(r, "cycle_text", s.cycle_text);
  add_number(r, "endless_cycle", s.endless_cycle);
  add_number(r, "menu_row", s.menu_row);
  add_number(r, "angle", s.angle);
  add_number(r, "point_count", s.point_count);
  add_text(r, "last_key", s.last_key);
  add_number(r, "go_requested", s.go_requested);
  add_number(r, "radius", s.radius);
  add_number(r, "sweep_limit", s.sweep_limit);
  add_number(r, "sweep_step", s.sweep_step);
  add_number(r, "point_y", s.point_y);
  add_number(r, "point_x", s.point_x);
  add_number(r, "distance_to_focus", s.distance_to_focus);
  add_number(r, "bend", s.bend);
  add_number(r, "bent_angle", s.bent_angle);
  add_number(r, "point_color", s.point_color);
  // The seed is not in ProgramState, so it comes as an argument.
  add_number(r, "random_seed", random_seed);
  return r;
}
