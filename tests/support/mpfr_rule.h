#pragma once
// The point rule and the extended format as GNU MPFR evaluates them: 64-bit precision,
// round to nearest with ties to even at every operation, sine, cosine and square root
// correctly rounded, results rounded to single. MPFR's exponent range is far wider than
// any value of the rule needs, as is that of the program's own extended type.
#include <mpfr.h>

#include <cmath>
#include <cstring>

#include "numeric/point_rule.h"

namespace mpfr_rule {

constexpr mpfr_prec_t extended_bits = 64;

// A few MPFR numbers of 64 bits, made once per thread of work.
struct Scratch {
  mpfr_t cx, cy, f, a, r, t, u, v, w;
  Scratch() {
    for (mpfr_ptr p : {cx, cy, f, a, r, t, u, v, w}) mpfr_init2(p, extended_bits);
  }
  ~Scratch() {
    for (mpfr_ptr p : {cx, cy, f, a, r, t, u, v, w}) mpfr_clear(p);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
};

inline float single(mpfr_srcptr x) { return mpfr_get_flt(x, MPFR_RNDN); }

// c - trig(angle) * r, or trig(angle) * r + c
inline float coordinate(Scratch& s, float angle, bool sine, mpfr_srcptr c) {
  mpfr_set_flt(s.t, angle, MPFR_RNDN);
  if (sine) {
    mpfr_sin(s.u, s.t, MPFR_RNDN);
    mpfr_mul(s.u, s.u, s.r, MPFR_RNDN);
    mpfr_add(s.u, s.u, c, MPFR_RNDN);
  } else {
    mpfr_cos(s.u, s.t, MPFR_RNDN);
    mpfr_mul(s.u, s.u, s.r, MPFR_RNDN);
    mpfr_sub(s.u, c, s.u, MPFR_RNDN);
  }
  return single(s.u);
}

inline numeric::PointFields point(Scratch& s, const numeric::PointFigure& figure, float angle,
                                  float radius) {
  mpfr_set_flt(s.cx, figure.center_x, MPFR_RNDN);
  mpfr_set_flt(s.cy, figure.center_y, MPFR_RNDN);
  mpfr_set_flt(s.f, figure.focus_distance, MPFR_RNDN);
  mpfr_set_flt(s.a, angle, MPFR_RNDN);
  mpfr_set_flt(s.r, radius, MPFR_RNDN);
  numeric::PointFields p;
  p.point_y = coordinate(s, angle, false, s.cy);
  p.point_x = coordinate(s, angle, true, s.cx);
  // ((F - x) + CX)^2 + (CY - y)^2, each square a power with exponent 2
  mpfr_set_flt(s.t, p.point_x, MPFR_RNDN);
  mpfr_sub(s.u, s.f, s.t, MPFR_RNDN);
  mpfr_add(s.u, s.u, s.cx, MPFR_RNDN);
  mpfr_pow_ui(s.u, s.u, 2, MPFR_RNDN);
  mpfr_set_flt(s.t, p.point_y, MPFR_RNDN);
  mpfr_sub(s.v, s.cy, s.t, MPFR_RNDN);
  mpfr_pow_ui(s.v, s.v, 2, MPFR_RNDN);
  mpfr_add(s.u, s.u, s.v, MPFR_RNDN);
  mpfr_sqrt(s.u, s.u, MPFR_RNDN);
  p.distance_to_focus = single(s.u);
  mpfr_mul(s.u, s.a, s.f, MPFR_RNDN);
  mpfr_set_flt(s.t, p.distance_to_focus, MPFR_RNDN);
  mpfr_div(s.u, s.u, s.t, MPFR_RNDN);
  p.bend = single(s.u);
  mpfr_set_flt(s.t, p.bend, MPFR_RNDN);
  mpfr_ui_sub(s.u, 90, s.t, MPFR_RNDN);
  mpfr_sub(s.u, s.a, s.u, MPFR_RNDN);
  p.bent_angle = single(s.u);
  p.point_y = coordinate(s, p.bent_angle, false, s.cy);
  p.point_x = coordinate(s, p.bent_angle, true, s.cx);
  return p;
}

// The same single; any NaN equals any NaN.
inline bool same_single(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// The number of the five fields that differ.
inline int differences(const numeric::PointFields& a, const numeric::PointFields& b) {
  return !same_single(a.point_y, b.point_y) + !same_single(a.point_x, b.point_x) +
         !same_single(a.distance_to_focus, b.distance_to_focus) + !same_single(a.bend, b.bend) +
         !same_single(a.bent_angle, b.bent_angle);
}

}  // namespace mpfr_rule
