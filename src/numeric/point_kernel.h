#pragma once
// The fast path of the point rule, written once for a lane type: plain double (one point),
// four doubles in an AVX2 register or two in a WebAssembly SIMD vector (as many points of
// a ray). Every step is computed in double next to a bound on its distance from the value
// the rule gives (exact arithmetic rounded to the extended format at each operation); the
// stored single is taken only when the whole interval rounds to one single, so the bound
// decides it. Lanes where it does not are marked and go to the slow path.
//
// u = 2^-53 is the unit roundoff of double, ue = 2^-64 that of the extended format, and
// each bound below covers the double computation, the extended one, and the rounding of
// the interval's two ends (2u of the value); the factors 1.01 and 1.02 cover the second-
// order terms and the rounding of the bound's own computation.
//   CY - cos(A) r, sin(A) r + CX: the trigonometric bound times r, two roundings in
//     double and three in extended, each below u or ue of |CY| + r:
//     r (tau + K2) + |C| K2, K2 = (4u + 3ue) 1.01
//   distance_to_focus: with g = F - x, a = g + CX and d = CY - y, the roundings of a and d
//     (u + ue of |g| + |a| and of |d|) move the distance by no more, being a Euclidean
//     norm; the squares, their sum and the square root move it by 2u + 2ue of itself:
//     D (4u + 2ue) 1.02 + (|g| + |a| + |d|) (u + ue) 1.02, and as |a|, |d| <= D and
//     |g| <= |a| + |CX|, at most D (7u + 5ue) 1.02 + |CX| (u + ue) 1.02
//   bend = (A F) / D: A F is exact in double (48 bits), and a quotient of it by a single
//     lies either on a midpoint between singles or 2^-49 of itself away from every one,
//     which neither rounding to double nor to extended can cross: float(A F / D) is exact
//     and needs no check.
//   bent_angle = A - (90 - bend), with s = 90 - bend and t = A - s: where both differences
//     are exact in double (their TwoSum errors are 0), t is the exact value, the extended
//     form is exact as well, and single(t) is the rule's value even on a midpoint between
//     singles, where such sums of singles of like size often fall. Otherwise the bound
//     |s| (u + ue) 1.02 + |t| (3u + ue) 1.02
// A value that is not finite makes its interval not finite, and its lane fails the check.
#include <cmath>

#include "numeric/fast_trig.h"
#include "numeric/point_rule.h"

namespace numeric::kernel {

constexpr double u = 0x1p-53, ue = 0x1p-64;
constexpr double k_coordinate = (4 * u + 3 * ue) * 1.01;
constexpr double k_distance = (7 * u + 5 * ue) * 1.02;
constexpr double k_distance_terms = (u + ue) * 1.02;
constexpr double k_bent_step = (u + ue) * 1.02;
constexpr double k_bent_angle = (3 * u + ue) * 1.02;

// Lanes provides: the types V (doubles), F (singles) and M (a mask of lanes, for the
// singles); splat, sqrt, abs, single (V to F, rounded to nearest) and wide (F to V), same
// (equal singles), zero (a double 0), positive, both and either (of masks), select (of
// singles), all, and the hooks of fast_trig::sine_cosine (gather_row, apply_quadrant).
// For ray_points: width (points a V holds), groups (of width points computed side by side),
// load (width singles as a V), store (an F's
// width singles) and lane_bits (a mask as bits, lane i in bit i).
template <typename Lanes>
struct Points {
  using F = typename Lanes::F;
  using M = typename Lanes::M;
  F y, x, distance, bend, bent;
  M ok;
};

// The stored single of value, when value +/- bound rounds to one single.
template <typename Lanes>
inline typename Lanes::F decided(typename Lanes::V value, typename Lanes::V bound,
                                 typename Lanes::M& ok) {
  const auto low = Lanes::single(value - bound);
  const auto high = Lanes::single(value + bound);
  ok = Lanes::both(ok, Lanes::same(low, high));
  return low;
}

// The rounding error of sum = x + y (Knuth's TwoSum): exactly x + y - sum.
template <typename V>
inline V sum_error(V x, V y, V sum) {
  const V y_part = sum - x;
  return (x - (sum - y_part)) + (y - y_part);
}

// G groups of points, each stage for all groups before the next stage: the groups' chains
// are independent, and side by side they fill each other's latencies.
template <typename Lanes, int G>
inline void fast_points(const PointFigure& figure, const RayAim& ray,
                        const typename Lanes::V (&r)[G], Points<Lanes> (&p)[G]) {
  using V = typename Lanes::V;
  const V cx = Lanes::splat(figure.center_x), cy = Lanes::splat(figure.center_y);
  const V f = Lanes::splat(figure.focus_distance), a = Lanes::splat(ray.angle);
  const V ninety = Lanes::splat(90.0);
  const V bound_y = Lanes::splat(std::abs(double(figure.center_y)) * k_coordinate);
  const V bound_x = Lanes::splat(std::abs(double(figure.center_x)) * k_coordinate);
  const V bound_distance = Lanes::splat(std::abs(double(figure.center_x)) * k_distance_terms);
  V coordinate_bound_y[G], coordinate_bound_x[G], sine[G], cosine[G];
#define VORELINT_EACH_GROUP _Pragma("GCC unroll 8") for (int g = 0; g < G; ++g)
  VORELINT_EACH_GROUP {
    coordinate_bound_y[g] = r[g] * (fast_trig_bound + k_coordinate) + bound_y;
    coordinate_bound_x[g] = r[g] * (fast_trig_bound + k_coordinate) + bound_x;
    p[g].ok = Lanes::all();
    const V y = Lanes::wide(
        decided<Lanes>(cy - Lanes::splat(ray.cosine) * r[g], coordinate_bound_y[g], p[g].ok));
    const V x = Lanes::wide(
        decided<Lanes>(Lanes::splat(ray.sine) * r[g] + cx, coordinate_bound_x[g], p[g].ok));
    const V g_part = f - x;
    const V across = g_part + cx;
    const V down = cy - y;
    const V d = Lanes::sqrt(across * across + down * down);
    const V distance_bound = d * k_distance + bound_distance;
    p[g].distance = decided<Lanes>(d, distance_bound, p[g].ok);
    p[g].ok = Lanes::both(p[g].ok, Lanes::positive(p[g].distance));  // on the focus: slow path
  }
  VORELINT_EACH_GROUP {
    p[g].bend = Lanes::single((a * f) / Lanes::wide(p[g].distance));
    const V bend = Lanes::wide(p[g].bend);
    const V s = ninety - bend;
    const V t = a - s;
    const auto exact = Lanes::both(Lanes::zero(sum_error<V>(ninety, -bend, s)),
                                   Lanes::zero(sum_error<V>(a, -s, t)));
    auto bounded = p[g].ok;
    const auto within = decided<Lanes>(
        t, Lanes::abs(s) * k_bent_step + Lanes::abs(t) * k_bent_angle, bounded);
    p[g].bent = Lanes::select(exact, Lanes::single(t), within);
    p[g].ok = Lanes::both(p[g].ok, Lanes::either(exact, bounded));
  }
  VORELINT_EACH_GROUP fast_trig::sine_cosine<Lanes>(Lanes::wide(p[g].bent), sine[g], cosine[g]);
  VORELINT_EACH_GROUP {
    p[g].y = decided<Lanes>(cy - cosine[g] * r[g], coordinate_bound_y[g], p[g].ok);
    p[g].x = decided<Lanes>(sine[g] * r[g] + cx, coordinate_bound_x[g], p[g].ok);
  }
#undef VORELINT_EACH_GROUP
}

// A kernel of point_batch.h: the batch's points in groups of Lanes::width, Lanes::groups
// groups side by side (as many as the registers hold without spilling).
template <typename Lanes>
inline unsigned ray_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                           PointBatch& out) {
  constexpr int width = Lanes::width, groups = Lanes::groups;
  static_assert(batch_points % (width * groups) == 0);
  unsigned decided = 0;
  for (int first = 0; first < batch_points; first += width * groups) {
    typename Lanes::V r[groups];
    Points<Lanes> p[groups];
    for (int g = 0; g < groups; ++g) r[g] = Lanes::load(radii + first + width * g);
    fast_points<Lanes, groups>(figure, ray, r, p);
    for (int g = 0; g < groups; ++g) {
      const int at = first + width * g;
      Lanes::store(out.point_y + at, p[g].y);
      Lanes::store(out.point_x + at, p[g].x);
      Lanes::store(out.distance_to_focus + at, p[g].distance);
      Lanes::store(out.bend + at, p[g].bend);
      Lanes::store(out.bent_angle + at, p[g].bent);
      decided |= Lanes::lane_bits(p[g].ok) << at;
    }
  }
  return decided;
}

}  // namespace numeric::kernel
