// The bent point, from the point arithmetic of src/numeric: sine, cosine and square root
// correctly rounded to the extended format, each operation rounded to it and each stored
// value to single, on a fast path with a check and a slow path where the check cannot
// decide. The sweeps compute their rays' points a batch at a time (ray_batches.cpp).
#include "program/renderer.h"

numeric::RayAim aim_ray(float angle) { return numeric::aim(angle); }

void compute_point(ProgramState& s, const numeric::RayAim& ray) {
  numeric::PointBatch b;
  numeric::compute_points({s.center_x, s.center_y, s.focus_distance}, ray, &s.radius, 1, b);
  s.point_y = b.point_y[0];
  s.point_x = b.point_x[0];
  s.distance_to_focus = b.distance_to_focus[0];
  s.bend = b.bend[0];
  s.bent_angle = b.bent_angle[0];
}
