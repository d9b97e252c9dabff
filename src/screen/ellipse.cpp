// Ellipses and circles by the midpoint method, with the screen's aspect rule.
#include <cmath>

#include "screen/drawing_observer.h"
#include "screen/ellipse_shape.h"
#include "screen/program_exit.h"
#include "screen/rounding.h"
#include "screen/screen.h"
#include "screen/services.h"

namespace {

// Pixel coordinates of ellipse centres are limited as on the original (16-bit) screen.
constexpr int coordinate_limit = 32767;

int checked(float value, int lowest, int highest) {
  if (screen.mode != ScreenMode::graphics || !may_round_into(value, lowest, highest)) {
    illegal_function_call("draw_ellipse");
  }
  int number = round_half_even(value);
  if (number < lowest || number > highest) illegal_function_call("draw_ellipse");
  return number;
}

void set_ellipse_pixel(int x, int y, std::uint8_t color) {
  const Viewport& v = screen.viewport;
  int px = x + v.left;
  int py = y + v.top;
  if (px >= v.left && px <= v.right && py >= v.top && py <= v.bottom) pixel_at(px, py) = color;
}

}  // namespace

void draw_ellipse(float x, float y, float radius) {
  draw_ellipse(x, y, radius, static_cast<float>(screen.text_color), 1.0f);
}

void draw_ellipse(float x, float y, float radius, float color, float aspect) {
  int x0 = checked(x, -coordinate_limit, coordinate_limit);
  int y0 = checked(y, -coordinate_limit, coordinate_limit);
  int r = checked(radius, 0, coordinate_limit);
  auto c = static_cast<std::uint8_t>(checked(color, 0, 15));
  if (!(aspect > 0 && std::isfinite(aspect))) illegal_function_call("draw_ellipse");
  // The aspect, or its inverse when above 1, to the nearest 1/256; above 1 it scales the
  // horizontal offsets instead of the vertical ones.
  bool wide = aspect > 1;
  // 256 * aspect is exact; 256 / aspect of a single lies 2^-25 or more from every half,
  // far beyond the roundings of the quotient and the sum: k is the same as with exact
  // arithmetic (and as in extended precision).
  double scaled_ratio = wide ? 256.0 / aspect : 256.0 * aspect;
  int k = static_cast<int>(std::floor(scaled_ratio + 0.5));
  midpoint_ellipse(r, k, wide, [&](int h, int v) {
    set_ellipse_pixel(x0 + h, y0 + v, c);
    set_ellipse_pixel(x0 - h, y0 + v, c);
    set_ellipse_pixel(x0 + h, y0 - v, c);
    set_ellipse_pixel(x0 - h, y0 - v, c);
  });
  if (drawing_observer) {
    const Viewport& v = screen.viewport;
    drawing_observer->ellipse(EllipseCall{x0 + v.left, y0 + v.top, r, c, k, wide, v});
  }
  ++screen.writes;
}
