#pragma once
// Rays of points for the colour kernels' tests (natively and in WebAssembly): coordinates
// of every kind, the colour modes and both sweeps' floor rules, random sources from any
// seed and fades from counts next to their turns, several viewports. Header only.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include "program/ray_batches.h"
#include "program/ray_codes.h"

namespace colour_cases {

struct Ray {
  Colouring how;
  PointColour start;
  int points;
  float x[ray_lanes], y[ray_lanes];
};

inline float any_single(std::mt19937& random) {
  const std::uint32_t bits = static_cast<std::uint32_t>(random());
  float v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// On the screen and off it, halves (which round to even), the edges of the common case's
// range, huge and not finite.
inline float any_coordinate(std::mt19937& random, int size) {
  switch (random() % 8) {
    case 0: return any_single(random);
    case 1: return static_cast<float>(static_cast<int>(random() % (6 * size)) - 2 * size) + 0.5f;
    case 2: return std::nextafter(static_cast<float>(random() % 2 ? -size - 1 : 2 * size + 1), 0.0f);
    case 3: return static_cast<float>(random() % 2 ? -size - 1 : 2 * size + 1);
    case 4: return random() % 2 ? std::numeric_limits<float>::infinity()
                                : std::numeric_limits<float>::quiet_NaN();
    default: return std::uniform_real_distribution<float>(-1.5f * size, 2.5f * size)(random);
  }
}

// The ray of the round: the colour mode and the floor rule by turns.
inline void draw(std::mt19937& random, int round, Ray& ray) {
  const Viewport viewports[] = {{150, 1, 638, 478}, {0, 0, 639, 479}, {300, 200, 301, 203}};
  const float counts[] = {0, 4990, 14995, 134998, 139995, 149995, 150000, 16777216 - 5, 16777216};
  ray.how = {round % 2 ? FloorRule::endless : FloorRule::finite,
             static_cast<float>(round / 2 % 2), viewports[round % 3]};
  ray.start = {0, counts[random() % 9], static_cast<std::uint32_t>(random() & 0xFFFFFF)};
  if (!fade_count_planned(ray.start.count, ray.how.rule)) ray.start.count = 149990;
  ray.points = 1 + static_cast<int>(random() % ray_lanes);
  for (int i = 0; i < ray_lanes; ++i) {
    ray.x[i] = any_coordinate(random, graphics_width);
    ray.y[i] = any_coordinate(random, graphics_height);
  }
}

// The first point where the kernel differs from colour_and_code_one_by_one, or -1.
inline int first_difference(ColourKernel kernel, const Ray& ray) {
  PlotCode codes[2][ray_lanes];
  float colors[2][ray_lanes];
  kernel(ray.how, ray.start, ray.x, ray.y, ray.points, codes[0], colors[0]);
  colour_and_code_one_by_one(ray.how, ray.start, ray.x, ray.y, ray.points, codes[1], colors[1]);
  for (int i = 0; i < ray.points; ++i) {
    if (codes[0][i] != codes[1][i] || std::memcmp(&colors[0][i], &colors[1][i], sizeof(float)) != 0) {
      return i;
    }
  }
  return -1;
}

}  // namespace colour_cases
