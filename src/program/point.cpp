// The bent point, from the point arithmetic of src/numeric: sine, cosine and square root
// correctly rounded to the extended format, each operation rounded to it and each stored
// value to single, on a fast path with a check and a slow path where the check cannot
// decide. The sweeps take the points of a ray from batches computed ahead.
#include "program/layout.h"
#include "program/renderer.h"

namespace {

numeric::PointFigure figure_of(const ProgramState& s) {
  return {s.center_x, s.center_y, s.focus_distance};
}

void store_point(ProgramState& s, const numeric::PointBatch& b, int i) {
  s.point_y = b.point_y[i];
  s.point_x = b.point_x[i];
  s.distance_to_focus = b.distance_to_focus[i];
  s.bend = b.bend[i];
  s.bent_angle = b.bent_angle[i];
}

}  // namespace

numeric::RayAim aim_ray(float angle) { return numeric::aim(angle); }

void compute_point(ProgramState& s, const numeric::RayAim& ray) {
  numeric::PointBatch b;
  numeric::compute_points(figure_of(s), ray, &s.radius, 1, b);
  store_point(s, b, 0);
}

RayPoints start_ray(float angle) {
  RayPoints ray;
  ray.ray = aim_ray(angle);
  return ray;
}

void refill_ray(ProgramState& s, RayPoints& ray) {
  // The next radii of the ray, as the sweep's own sums give them.
  ray.count = 0;
  for (float r = s.radius;
       ray.count < numeric::batch_points && (ray.count == 0 || r <= ray_points); r = r + 1) {
    ray.radii[ray.count++] = r;
  }
  numeric::compute_points(figure_of(s), ray.ray, ray.radii, ray.count, ray.points);
  store_point(s, ray.points, 0);
  ray.next = 1;
}
