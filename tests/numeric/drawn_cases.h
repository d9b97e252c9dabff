#pragma once
// The numbers the numeric tests draw their arguments from, and the batches of points on
// which the kernels are compared: no test framework and no MPFR here, so that the web
// build's check of its kernel (tests/web/kernel_agreement.cpp) draws the same cases.
#include <cstdint>
#include <cstring>

#include "numeric/point_rule.h"

namespace mpfr_check {

struct Numbers {  // splitmix64
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1p-53; }  // in [0, 1)
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  float any_single() {  // any bit pattern but NaN and infinity
    for (;;) {
      const auto bits = static_cast<std::uint32_t>(next());
      if (((bits >> 23) & 0xFF) == 0xFF) continue;
      float f;
      std::memcpy(&f, &bits, sizeof f);
      return f;
    }
  }
};

// A figure and a ray as the sweeps make them, or anywhere in the singles' range.
struct Case {
  numeric::PointFigure figure;
  float angle;
  float radii[numeric::batch_points];
};

inline Case draw(Numbers& n) {
  Case c;
  c.figure = {250, 240, static_cast<float>(5 * n.below(101))};
  c.angle = static_cast<float>(n.below(2000001)) * (n.below(2) ? 1.0f : 0.001f);
  if (n.below(8) == 0) c.angle = n.any_single();
  if (n.below(8) == 0) c.figure = {n.any_single() * 1e-30f, 240, n.any_single() * 1e-30f};
  const int first = 1 + n.below(238);
  for (int i = 0; i < numeric::batch_points; ++i) c.radii[i] = static_cast<float>(first + i);
  return c;
}

}  // namespace mpfr_check
