// The graphics viewport and the pixels drawn in it.
#include <algorithm>

#include "screen/drawing_observer.h"
#include "screen/program_exit.h"
#include "screen/rounding.h"
#include "screen/screen.h"
#include "screen/services.h"

// Checks in two steps: the float must first be near the range, so that no wild value reaches the
// rounding, and then the rounded number must lie in it. With 0 to 639, 639.5 rounds to the even
// 640 and is refused.
static int graphics_integer(float value, int lowest, int highest, const char* place) {
  if (screen.mode != ScreenMode::graphics) illegal_function_call(place);
  if (!may_round_into(value, lowest, highest)) illegal_function_call(place);
  int number = round_half_even(value);
  if (number < lowest || number > highest) illegal_function_call(place);
  return number;
}

static void fill_rectangle(int left, int top, int right, int bottom, std::uint8_t color) {
  for (int y = top; y <= bottom; ++y) {
    // The end is one past the pixel at right, formed from that pixel because right may be the last
    // column, which has no pixel after it in its row.
    std::fill(&pixel_at(left, y), &pixel_at(right, y) + 1, color);
  }
}

static void set_screen_pixel(int x, int y, std::uint8_t color) {
  if (x >= 0 && x < graphics_width && y >= 0 && y < graphics_height) pixel_at(x, y) = color;
}

void set_viewport(float x1, float y1, float x2, float y2, float fill, float frame) {
  // The six arguments are all checked before the screen changes, so a bad one leaves the old
  // viewport and its pixels as they were.
  int left = graphics_integer(x1, 0, graphics_width - 1, "set_viewport");
  int top = graphics_integer(y1, 0, graphics_height - 1, "set_viewport");
  int right = graphics_integer(x2, 0, graphics_width - 1, "set_viewport");
  int bottom = graphics_integer(y2, 0, graphics_height - 1, "set_viewport");
  auto fill_color = static_cast<std::uint8_t>(graphics_integer(fill, 0, 15, "set_viewport"));
  auto frame_color = static_cast<std::uint8_t>(graphics_integer(frame, 0, 15, "set_viewport"));
  // The corners may come in any order; the loops below and the tests in plot_point_checked need
  // left <= right and top <= bottom.
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  screen.viewport = Viewport{left, top, right, bottom};
  fill_rectangle(left, top, right, bottom, fill_color);
  // The frame lies one pixel outside the viewport; where that is off the screen it is
  // not drawn.
  for (int x = left - 1; x <= right + 1; ++x) {
    // These two rows run from left - 1 to right + 1 and so include the corners; the columns below
    // need only top to bottom.
    set_screen_pixel(x, top - 1, frame_color);
    set_screen_pixel(x, bottom + 1, frame_color);
  }
  for (int y = top; y <= bottom; ++y) {
    set_screen_pixel(left - 1, y, frame_color);
    set_screen_pixel(right + 1, y, frame_color);
  }
  if (drawing_observer) drawing_observer->viewport(screen.viewport, fill_color, frame_color);
  ++screen.writes;
}

void plot_point_checked(float x, float y, float color) {
  // The colour and the mode are checked before the position, so a bad colour is an error even for
  // a point outside the viewport.
  int c = graphics_integer(color, 0, 15, "plot_point");
  // A coordinate that is not finite, or far off the screen, is simply outside.
  const Viewport& v = screen.viewport;
  if (!may_round_into(x, -graphics_width, 2 * graphics_width) ||
      !may_round_into(y, -graphics_height, 2 * graphics_height)) {
    return;
  }
  // Coordinates count from the viewport's corner: with its left edge at 100, x = 5 is screen
  // column 105. Negative ones fall outside.
  int px = round_half_even(x) + v.left;
  int py = round_half_even(y) + v.top;
  if (px < v.left || px > v.right || py < v.top || py > v.bottom) return;
  pixel_at(px, py) = static_cast<std::uint8_t>(c);
  ++screen.writes;
}

PlotObserver plot_observer = nullptr;

void observe_plots(PlotObserver observer) { plot_observer = observer; }

void plot_point_observed(float x, float y, float color) {
  // The counter tells whether the point was drawn: it rises with a pixel set and stays for a point
  // that is clipped.
  const std::uint64_t writes = screen.writes;
  plot_point_unobserved(x, y, color);
  plot_observer(x, y, color, screen.writes != writes);
}

int plot_observed_points(const CodedPoints& points, int count) {
  int i = 0;
  // Codes below clipped_plot hold a pixel index with the colour above it; those from there up to
  // checked_plot are reported but not drawn. The first code at or past checked_plot ends the loop,
  // and the returned count tells the caller where. An observer must be set.
  for (; i < count && points.codes[i] < checked_plot; ++i) {
    const PlotCode code = points.codes[i];
    const bool drawn = code < clipped_plot;
    if (drawn) {
      screen.pixels[code & plot_index_mask] = static_cast<std::uint8_t>(code >> plot_colour_shift);
      ++screen.writes;
    }
    plot_observer(points.x[i], points.y[i], points.color[i], drawn);
  }
  polls_left -= i;
  return i;
}
