#pragma once
// Where a re-plot puts the screen on its output: the part of the screen it shows (the
// whole screen, or the figure's framed viewport alone), the output's size in its pixels,
// the scale, and the corner where the part shown begins, centred on the output (the rest
// stays black). Screen pixel p covers [p, p + 1) in screen units; on the output it is the
// block [left + (p - area.left) * scale, left + (p + 1 - area.left) * scale).
#include <cstdint>

#include "screen/screen_model.h"

struct ReplotArea {
  int left = 0, top = 0, width = graphics_width, height = graphics_height;
};

constexpr ReplotArea graphics_area{0, 0, graphics_width, graphics_height};
constexpr ReplotArea text_area{0, 0, graphics_width, text_mode_rows * cell_height};

// The largest output a re-plot makes, 16384 x 12288 pixels (and no side above 16384): its
// pixels as colour numbers and as cairo's 4 bytes each take 1 GB.
constexpr int largest_replot_side = 16384;
constexpr std::int64_t largest_replot_pixels = std::int64_t{16384} * 12288;

struct ReplotGeometry {
  int width = graphics_width, height = graphics_height;  // of the output
  ReplotArea area;
  double scale = 1;
  double left = 0, top = 0;  // where the area's corner lies on the output, whole pixels
};

// The area at the largest scale that fits width x height (a whole one with whole_steps,
// at least 1), centred.
ReplotGeometry replot_geometry(int width, int height, const ReplotArea& area, bool whole_steps);

// Output coordinates of a screen coordinate (in screen units, pixel p covering [p, p + 1)).
inline double output_x(const ReplotGeometry& g, double x) { return g.left + (x - g.area.left) * g.scale; }
inline double output_y(const ReplotGeometry& g, double y) { return g.top + (y - g.area.top) * g.scale; }

// The output pixel (as y * width + x) that holds a point the program set in the screen
// pixel (px, py) from the position (x, y) it was handed: the screen pixel p covers the
// positions [p - 1/2, p + 1/2), so that the point lands inside the block of the pixel the
// program set, where rounding half to even put it; false when that is off the output.
bool point_output_pixel(const ReplotGeometry& g, int px, int py, float x, float y,
                        std::uint32_t& pixel);
