#pragma once
// The screen and keyboard services that the rest of the program calls. Numbers arrive as
// the program's single-precision values and are rounded here (halves to even); a value
// out of range stops the program with "Illegal function call".
#include <string_view>

#include "screen/keyboard.h"
#include "screen/rounding.h"
#include "screen/screen.h"
#include "screen/short_text.h"

void set_screen_mode(float mode);
void clear_screen();
void set_text_color(float color);
void locate(float row);
void locate(float row, float column);
void print_text(std::string_view text);
void print_text_line(std::string_view text);
void print_number(float value);
void print_number_line(float value);
void set_viewport(float x1, float y1, float x2, float y2, float fill, float frame);
inline void plot_point(float x, float y, float color);
void draw_ellipse(float x, float y, float radius);
void draw_ellipse(float x, float y, float radius, float color, float aspect);
ShortText read_key();
inline ShortText poll_key();
[[noreturn]] void end_program();

// plot_point and poll_key come after every point of a drawing, so their common case is
// inline: a colour that rounds into 0 to 15 and a point near the screen, and a poll
// before the face is to be called again. Everything else takes the checked path.
void plot_point_checked(float x, float y, float color);

// Told of every point handed to plot_point, in order, before it is drawn: its position and
// colour as the program's singles, also for a point that is not drawn (outside the
// viewport, or a value the checked path refuses). nullptr for none.
using PlotObserver = void (*)(float x, float y, float color);
extern PlotObserver plot_observer;

// Where the common case of plot_point puts a point in the viewport `v`: its pixel's index
// and colour, or nothing when it lies outside the viewport; `checked` when the point
// needs the checked path.
enum class PlotCase { plotted, clipped, checked };

inline PlotCase plot_case(float x, float y, float color, const Viewport& v, int& index,
                          int& c) {
  if (!may_round_into(color, 0, 15) || !may_round_into(x, -graphics_width, 2 * graphics_width) ||
      !may_round_into(y, -graphics_height, 2 * graphics_height)) {
    return PlotCase::checked;
  }
  c = round_half_even(color);
  if (c < 0 || c > 15) return PlotCase::checked;
  const int px = round_half_even(x) + v.left, py = round_half_even(y) + v.top;
  if (px < v.left || px > v.right || py < v.top || py > v.bottom) return PlotCase::clipped;
  index = py * graphics_width + px;
  return PlotCase::plotted;
}

inline void plot_point(float x, float y, float color) {
  if (plot_observer) [[unlikely]] plot_observer(x, y, color);
  if (screen.mode == ScreenMode::graphics) {
    int index, c;
    switch (plot_case(x, y, color, screen.viewport, index, c)) {
      case PlotCase::plotted:
        screen.pixels[index] = static_cast<std::uint8_t>(c);
        ++screen.writes;
        return;
      case PlotCase::clipped: return;
      case PlotCase::checked: break;
    }
  }
  plot_point_checked(x, y, color);
}

inline ShortText poll_key() {
  if (--polls_left > 0) return ShortText();
  return poll_face();
}
