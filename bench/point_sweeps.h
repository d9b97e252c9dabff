#pragma once
// The sweeps that the point benchmarks time. Each one runs the rays of the starting figure
// (angles 0 to 3.14 by 0.031, radii 1 to 238: 102 rays, 24,276 points) and gives the
// number of points it went through.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>

#include "program/layout.h"
#include "program/ray_batches.h"
#include "program/renderer.h"
#include "started_program.h"

// The singles that the floor and the naive form read and store: the figure, the current
// angle and radius, and every rounded result.
struct PointRecord {
  float center_x, center_y, focus_distance, angle, radius;
  float point_y, point_x, distance_to_focus, bend, bent_angle;
};

// The floor: the least arithmetic per point of the program before its own extended
// arithmetic (x87 long double, glibc's double sincos): the ray's sine and cosine once per
// ray (in `ray`), one double sincos of the bent angle, the squares as products, the square
// root, the division and the subtractions in x87 extended precision, and every result
// rounded to single precision where it is stored. The fast path of the point arithmetic
// must beat it by 4 times. Out of line on purpose: inlined into the sweep,
// the compiler holds the figure's values in x87 registers, which the sincos call clobbers,
// and saves and restores them as 80-bit values around it, at a cost well above that of
// reading them again as singles.
[[gnu::noinline]] inline void floor_point(PointRecord& p, const numeric::RayAim& ray) {
  using ext = long double;
  p.point_y = static_cast<float>(p.center_y - ext(ray.cosine) * p.radius);
  p.point_x = static_cast<float>(ext(ray.sine) * p.radius + p.center_x);
  const ext across = (ext(p.focus_distance) - p.point_x) + p.center_x;
  const ext down = ext(p.center_y) - p.point_y;
  p.distance_to_focus = static_cast<float>(std::sqrt(across * across + down * down));
  p.bend = static_cast<float>(ext(p.angle) * p.focus_distance / p.distance_to_focus);
  p.bent_angle = static_cast<float>(p.angle - (90.0L - p.bend));
  double sine, cosine;
  ::sincos(static_cast<double>(p.bent_angle), &sine, &cosine);
  p.point_y = static_cast<float>(p.center_y - ext(cosine) * p.radius);
  p.point_x = static_cast<float>(ext(sine) * p.radius + p.center_x);
}

// The extended functions of the naive form, called through pointers so that the compiler
// neither merges a sine and a cosine of one angle into one sincosl nor turns a power of 2
// into a product: the form runs as written.
inline long double (*volatile naive_sine)(long double) = sinl;
inline long double (*volatile naive_cosine)(long double) = cosl;
inline long double (*volatile naive_power)(long double, long double) = powl;

// The form the rules describe word for word: four extended sines and cosines and two
// powers per point.
[[gnu::noinline]] inline void naive_point(PointRecord& p) {
  using ext = long double;
  p.point_y = static_cast<float>(p.center_y - naive_cosine(p.angle) * p.radius);
  p.point_x = static_cast<float>(naive_sine(p.angle) * p.radius + p.center_x);
  p.distance_to_focus = static_cast<float>(
      sqrtl(naive_power((ext(p.focus_distance) - p.point_x) + p.center_x, 2) +
            naive_power(ext(p.center_y) - p.point_y, 2)));
  p.bend = static_cast<float>(ext(p.angle) * p.focus_distance / p.distance_to_focus);
  p.bent_angle = static_cast<float>(p.angle - (90.0L - p.bend));
  p.point_y = static_cast<float>(p.center_y - naive_cosine(p.bent_angle) * p.radius);
  p.point_x = static_cast<float>(naive_sine(p.bent_angle) * p.radius + p.center_x);
}

// The rays of the figure, with the floor's point; `keep` receives each drawn point.
template <typename Keep>
std::int64_t floor_sweep(const ProgramState& start, Keep keep) {
  PointRecord p{start.center_x, start.center_y, start.focus_distance, 0, 0, 0, 0, 0, 0, 0};
  std::int64_t points = 0;
  for (p.angle = 0; p.angle <= start.angle_revolution; p.angle = p.angle + start.angle_step) {
    numeric::RayAim ray;
    ::sincos(static_cast<double>(p.angle), &ray.sine, &ray.cosine);
    for (p.radius = 1; p.radius <= ray_points; p.radius = p.radius + 1) {
      floor_point(p, ray);
      keep(p.point_x, p.point_y);
      ++points;
    }
  }
  return points;
}

// The same with the naive point.
template <typename Keep>
std::int64_t naive_sweep(const ProgramState& start, Keep keep) {
  PointRecord p{start.center_x, start.center_y, start.focus_distance, 0, 0, 0, 0, 0, 0, 0};
  std::int64_t points = 0;
  for (p.angle = 0; p.angle <= start.angle_revolution; p.angle = p.angle + start.angle_step) {
    for (p.radius = 1; p.radius <= ray_points; p.radius = p.radius + 1) {
      naive_point(p);
      keep(p.point_x, p.point_y);
      ++points;
    }
  }
  return points;
}

// The arithmetic of the figure's rays as the sweeps compute them (compute_ray: their points
// a batch of radii at a time, then their colours by choose_colour and their plot codes),
// without the plot and the poll.
inline std::int64_t arithmetic_sweep(ProgramState& s) {
  s.point_count = 0;  // as at every GO
  RaySweep sweep;
  sweep.colouring = {FloorRule::finite, s.random_colors, screen.viewport};
  sweep.figure = {s.center_x, s.center_y, s.focus_distance};
  PlotCode codes[ray_lanes];
  std::int64_t points = 0;
  PlannedRay ray;
  ray.points = ray_points;
  ray.start = {s.point_color, s.point_count, random_seed};
  for (ray.angle = 0; ray.angle <= s.angle_revolution; ray.angle = ray.angle + s.angle_step) {
    compute_ray(sweep, ray, codes, nullptr);
    ray.start = colour_after(ray.start, sweep.colouring, ray_points);
    benchmark::DoNotOptimize(codes);
    points += ray_points;
  }
  return points;
}

// The number of points of the finite sweep: ray_points for every angle of its loop.
inline std::int64_t figure_points(const ProgramState& start) {
  std::int64_t rays = 0;
  for (float angle = 0; angle <= start.angle_revolution; angle = angle + start.angle_step) {
    ++rays;
  }
  return rays * static_cast<std::int64_t>(ray_points);
}

// The whole per-point path: the program's own finite sweep on the memory face. Its
// end (the arrow of row 4) costs a few glyphs per figure.
inline std::int64_t path_sweep(ProgramState& s) {
  s.point_count = 0;  // as at every GO
  finite_sweep(s);
  benchmark::ClobberMemory();
  return figure_points(s);
}

inline void keep_point(float x, float y) {
  benchmark::DoNotOptimize(x);
  benchmark::DoNotOptimize(y);
}
