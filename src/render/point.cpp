// The bent point and its colour. Each formula runs in extended precision in the order
// written and is rounded to single precision where it is stored in its field.
#include <cmath>

#include "render/renderer.h"

RayDirection aim_ray(float angle) {
  RayDirection ray;
  ::sincos(static_cast<double>(angle), &ray.sine, &ray.cosine);
  return ray;
}

// Kept out of line even under link-time optimisation: inlined into a sweep, the compiler
// holds the fields in x87 registers across the sincos call, which clobbers them all, and
// saves and restores them as 80-bit values around it; the sweep then takes about 1.3
// times as long as with the call. For the same reason the radius is read from its field
// at each use rather than held across the call.
[[gnu::noinline]] void compute_point(ProgramState& s, const RayDirection& ray) {
  using ext = long double;
  s.point_y = static_cast<float>(s.center_y - ext(ray.cosine) * s.radius);
  s.point_x = static_cast<float>(ext(ray.sine) * s.radius + s.center_x);
  // The squares as products: exact to the last bit of the extended format, as a power
  // with exponent 2 is.
  const ext across = (ext(s.focus_distance) - s.point_x) + s.center_x;
  const ext down = ext(s.center_y) - s.point_y;
  s.distance_to_focus = static_cast<float>(std::sqrt(across * across + down * down));
  // On the focus itself the distance is 0 and the bend has no value: the point comes out
  // not finite, and plot_point leaves it out.
  s.bend = static_cast<float>(ext(s.angle) * s.focus_distance / s.distance_to_focus);
  // 90 is a plain number of radians here, not a quarter turn.
  s.bent_angle = static_cast<float>(s.angle - (90.0L - s.bend));
  double sine, cosine;
  ::sincos(static_cast<double>(s.bent_angle), &sine, &cosine);
  s.point_y = static_cast<float>(s.center_y - ext(cosine) * s.radius);
  s.point_x = static_cast<float>(ext(sine) * s.radius + s.center_x);
}

void choose_point_color(ProgramState& s) {
  if (s.random_colors == 1) {
    s.point_color = static_cast<float>(static_cast<long double>(next_random()) * 14 + 1);
  }
  if (s.random_colors == 0) {
    s.point_count = s.point_count + 1;
    s.point_color = static_cast<float>(15.0L - static_cast<long double>(s.point_count) / 10000);
  }
}
