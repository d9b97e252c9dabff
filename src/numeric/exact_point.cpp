// The slow path of the point rule: every operation in the extended format, in the order
// of the formulas.
#include "numeric/extended.h"
#include "numeric/extended_trig.h"
#include "numeric/point_rule.h"

namespace numeric {

namespace {

// c - trig * r and trig * r + c: the two forms of a coordinate.
float below(float c, const Extended& trig, const Extended& r) {
  return to_single(ext_subtract(to_extended(c), ext_multiply(trig, r)));
}

float beside(const Extended& trig, const Extended& r, float c) {
  return to_single(ext_add(ext_multiply(trig, r), to_extended(c)));
}

}  // namespace

PointFields exact_point(const PointFigure& figure, float angle, float radius) {
  const Extended cx = to_extended(figure.center_x), cy = to_extended(figure.center_y);
  const Extended f = to_extended(figure.focus_distance), a = to_extended(angle);
  const Extended r = to_extended(radius);
  PointFields p;
  const ExtendedSineCosine ray = ext_sine_cosine(angle);
  p.point_y = below(figure.center_y, ray.cosine, r);
  p.point_x = beside(ray.sine, r, figure.center_x);
  // A power with exponent 2, correctly rounded, is the rounded product.
  const Extended across = ext_add(ext_subtract(f, to_extended(p.point_x)), cx);
  const Extended down = ext_subtract(cy, to_extended(p.point_y));
  p.distance_to_focus = to_single(
      ext_sqrt(ext_add(ext_multiply(across, across), ext_multiply(down, down))));
  p.bend = to_single(ext_divide(ext_multiply(a, f), to_extended(p.distance_to_focus)));
  // 90 is a plain number of radians here, not a quarter turn.
  p.bent_angle = to_single(
      ext_subtract(a, ext_subtract(to_extended(90.0f), to_extended(p.bend))));
  const ExtendedSineCosine bent = ext_sine_cosine(p.bent_angle);
  p.point_y = below(figure.center_y, bent.cosine, r);
  p.point_x = beside(bent.sine, r, figure.center_x);
  return p;
}

}  // namespace numeric
