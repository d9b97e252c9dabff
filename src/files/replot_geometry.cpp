#include "files/replot_geometry.h"

#include <algorithm>
#include <cmath>

#include "screen/rounding.h"

ReplotGeometry replot_geometry(int width, int height, const ReplotArea& area, bool whole_steps) {
  ReplotGeometry g;
  g.width = width;
  g.height = height;
  g.area = area;
  g.scale = std::min(static_cast<double>(width) / area.width,
                     static_cast<double>(height) / area.height);
  if (whole_steps) g.scale = std::floor(g.scale);
  g.scale = std::max(g.scale, 1.0);
  g.left = std::floor((width - area.width * g.scale) / 2);
  g.top = std::floor((height - area.height * g.scale) / 2);
  return g;
}

namespace {

// Where within its pixel's block a coordinate lies: v - p, from -1/2 up to (not
// including) 1/2. A half that rounded down to an even p lies on the block's far edge,
// and is brought back inside it, by far less than the gap from any single below the half
// to it (2^-15 and more for the coordinates that reach the screen) and by far more than
// the rounding of its place on the output.
double offset_in_pixel(float v) {
  const double offset = static_cast<double>(v) - round_half_even(v);
  return std::min(offset, 0.5 - 0x1p-20);
}

}  // namespace

bool point_output_pixel(const ReplotGeometry& g, int px, int py, float x, float y,
                        std::uint32_t& pixel) {
  const double ox = std::floor(output_x(g, px + 0.5 + offset_in_pixel(x)));
  const double oy = std::floor(output_y(g, py + 0.5 + offset_in_pixel(y)));
  if (ox < 0 || oy < 0 || ox >= g.width || oy >= g.height) return false;
  pixel = static_cast<std::uint32_t>(oy) * static_cast<std::uint32_t>(g.width) +
          static_cast<std::uint32_t>(ox);
  return true;
}
