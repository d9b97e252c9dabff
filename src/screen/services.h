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

// The plot observer (face.h), told of every point that plot_point is given; none by
// default.
extern PlotObserver plot_observer;
void plot_point_observed(float x, float y, float color);
inline bool plots_observed() { return plot_observer != nullptr; }

// plot_point as no observer sees it.
inline void plot_point_unobserved(float x, float y, float color) {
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

inline void plot_point(float x, float y, float color) {
  if (plot_observer) [[unlikely]] {
    plot_point_observed(x, y, color);
    return;
  }
  plot_point_unobserved(x, y, color);
}

inline ShortText poll_key() {
  if (--polls_left > 0) return ShortText();
  return poll_face();
}

// A point's plot_case worked out ahead, for plot_coded_points: the index of its pixel and
// its colour as the common case of plot_point stores them, or one of the codes of a point
// that the common case does not store.
using PlotCode = std::uint32_t;
constexpr int plot_colour_shift = 19;
static_assert(graphics_width * graphics_height <= 1 << plot_colour_shift);
constexpr PlotCode plot_index_mask = (1u << plot_colour_shift) - 1;
constexpr PlotCode clipped_plot = 1u << 30;  // outside the viewport
constexpr PlotCode checked_plot = 1u << 31;  // for plot_point's checked path

inline PlotCode plot_code(float x, float y, float color, const Viewport& v) {
  int index = 0, c = 0;
  switch (plot_case(x, y, color, v, index, c)) {
    case PlotCase::plotted:
      return static_cast<PlotCode>(index) | static_cast<PlotCode>(c) << plot_colour_shift;
    case PlotCase::clipped: return clipped_plot;
    case PlotCase::checked: break;
  }
  return checked_plot;
}

// Points of a drawing in order, with their plot codes for the viewport as it stands, and
// the singles that plot_point would be given, which only a plot observer needs.
struct CodedPoints {
  const PlotCode* codes;
  const float* x = nullptr;
  const float* y = nullptr;
  const float* color = nullptr;
};
int plot_observed_points(const CodedPoints& points, int count);

// plot_point then poll_key for each of the first `count` points, as far as the common
// case of both goes: up to the first point that takes plot_point's checked path or whose
// poll calls the face, which is left to those two. Gives the number of points taken.
inline int plot_coded_points(const CodedPoints& points, int count) {
  if (screen.mode != ScreenMode::graphics) return 0;
  const int most = count < polls_left - 1 ? count : polls_left - 1;
  if (plot_observer) [[unlikely]] return plot_observed_points(points, most);
  const PlotCode* codes = points.codes;
  auto draw = [](PlotCode code) {
    screen.pixels[code & plot_index_mask] = static_cast<std::uint8_t>(code >> plot_colour_shift);
  };
  int i = 0;
  std::uint64_t drawn = 0;
  while (i < most) {
    // Four at a time while all four are drawn (their codes are below clipped_plot).
    if (i + 4 <= most && (codes[i] | codes[i + 1] | codes[i + 2] | codes[i + 3]) < clipped_plot) {
      draw(codes[i]), draw(codes[i + 1]), draw(codes[i + 2]), draw(codes[i + 3]);
      i += 4, drawn += 4;
      continue;
    }
    if (codes[i] >= checked_plot) break;
    if (codes[i] < clipped_plot) draw(codes[i]), ++drawn;
    ++i;
  }
  screen.writes += drawn;
  polls_left -= i;
  return i;
}
