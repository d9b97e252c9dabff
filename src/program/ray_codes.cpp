/*
 * Colours a ray's points and codes them for the plot, by the vector kernel where there is one and
 * the colour source is planned, else point by point in a scalar loop.
 */
#include "program/ray_codes.h"

#include <cmath>

void colour_and_code_one_by_one(const Colouring& how, PointColour colour, const float* x,
                                const float* y, int n, PlotCode* codes, float* colors) {
  for (int i = 0; i < n; ++i) {
    choose_colour(how.random_colors, colour);
    apply_floor_rule(how.rule, colour);
    colors[i] = colour.color;
    codes[i] = plot_code(x[i], y[i], colour.color, how.viewport);
  }
}

bool fade_count_planned(float count, FloorRule rule) {
  const float most = rule == FloorRule::endless ? fade_turn - 1 : largest_sum;
  // A NaN count fails the comparisons and a fractional one the floor test, so both go point by
  // point.
  return count >= 0 && count <= most && count == std::floor(count);
}

void colour_and_code(const Colouring& how, PointColour start, const float* x, const float* y,
                     int n, PlotCode* codes, float* colors) {
  // Chosen at the first call and kept for the process.
  static const ColourKernel vector = colour_kernel();
  const bool planned = how.random_colors == 1 ||
                       (how.random_colors == 0 && fade_count_planned(start.count, how.rule));
  if (vector && planned) {
    vector(how, start, x, y, n, codes, colors);
  } else {
    colour_and_code_one_by_one(how, start, x, y, n, codes, colors);
  }
}

#if !defined(VORELINT_AVX2_KERNEL) && !defined(VORELINT_SIMD128_KERNEL)
ColourKernel colour_kernel() { return nullptr; }
#endif
