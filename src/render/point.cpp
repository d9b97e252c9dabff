// The bent point and its colour. The point arithmetic is numeric's (src/numeric): the
// rule with sine, cosine and square root correctly rounded to the extended format, each
// operation rounded to it and each stored value to single, on a fast path with a check
// and a slow path where the check cannot decide.
#include "render/renderer.h"

namespace {

constexpr float last_radius = 238;

numeric::PointFigure figure_of(const ProgramState& s) {
  return {s.center_x, s.center_y, s.focus_distance};
}

void store_point(ProgramState& s, const numeric::PointFields& p) {
  s.point_y = p.point_y;
  s.point_x = p.point_x;
  s.distance_to_focus = p.distance_to_focus;
  s.bend = p.bend;
  s.bent_angle = p.bent_angle;
}

}  // namespace

RayDirection aim_ray(float angle) { return numeric::aim(angle); }

void compute_point(ProgramState& s, const RayDirection& ray) {
  numeric::PointFields p;
  numeric::compute_points(figure_of(s), ray, &s.radius, 1, &p);
  store_point(s, p);
}

RayPoints start_ray(float angle) {
  RayPoints ray;
  ray.ray = aim_ray(angle);
  return ray;
}

void take_point(ProgramState& s, RayPoints& ray) {
  if (ray.next < ray.count && ray.radii[ray.next] == s.radius) {
    store_point(s, ray.points[ray.next++]);
    return;
  }
  // The next radii of the ray, as the sweep's own sums give them.
  ray.count = 0;
  for (float r = s.radius; ray.count < numeric::batch_points && (ray.count == 0 || r <= last_radius);
       r = r + 1) {
    ray.radii[ray.count++] = r;
  }
  numeric::compute_points(figure_of(s), ray.ray, ray.radii, ray.count, ray.points);
  store_point(s, ray.points[0]);
  ray.next = 1;
}

void choose_point_color(ProgramState& s) {
  if (s.random_colors == 1) {
    // Exact in double: the random value has 24 bits, times 14 and plus 1 at most 28; the
    // one rounding is to single.
    s.point_color = static_cast<float>(static_cast<double>(next_random()) * 14 + 1);
  }
  if (s.random_colors == 0) {
    s.point_count = s.point_count + 1;
    // 15 - count / 10000 for a whole count below 2^25 is (150000 - count) / 10000, with an
    // exact numerator; such a quotient lies 2^-38 of itself or more from every midpoint
    // between singles (or on one), which neither this one rounding in double nor the two
    // of the extended form can reach: the same single.
    s.point_color = static_cast<float>((150000.0 - s.point_count) / 10000.0);
  }
}
