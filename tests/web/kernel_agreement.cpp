// The WebAssembly SIMD kernel of the point arithmetic against the scalar one, in the web
// build (run by node): the same decisions and the same singles, lane for lane, for points
// as the sweeps make them, for angles anywhere in the singles' range (the reduction
// table's other rows), for figures of any size, and for the focus itself. The native
// tests check the scalar kernel against MPFR; equal to it, the SIMD one follows the rule.
// Then the SIMD colour kernel against the points coloured and coded one by one.
//   node kernel_agreement.js [CASES]        (default 500,000 batches of 16 points, and
//                                           a tenth as many rays)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "numeric/drawn_cases.h"
#include "numeric/point_batch.h"
#include "numeric/point_rule.h"
#include "support/colour_cases.h"

namespace {

// The numeric tests' cases, and now and then every point on the focus's line.
mpfr_check::Case draw_case(mpfr_check::Numbers& n) {
  mpfr_check::Case c = mpfr_check::draw(n);
  if (n.below(64) == 0) c.figure.focus_distance = 0;
  return c;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool same_point(const numeric::PointFields& a, const numeric::PointFields& b) {
  return same_bits(a.point_y, b.point_y) && same_bits(a.point_x, b.point_x) &&
         same_bits(a.distance_to_focus, b.distance_to_focus) && same_bits(a.bend, b.bend) &&
         same_bits(a.bent_angle, b.bent_angle);
}

}  // namespace

int main(int argc, char** argv) {
  const long cases = argc > 1 ? std::atol(argv[1]) : 500000;
  const numeric::PointKernel simd128 = numeric::simd128_kernel();
  if (!simd128) {
    std::puts("kernel_agreement: FAIL: this build has no SIMD kernel");
    return 1;
  }
  mpfr_check::Numbers n{31};
  long decided_points = 0;
  for (long i = 0; i < cases; ++i) {
    const mpfr_check::Case c = draw_case(n);
    const numeric::RayAim aim = numeric::aim(c.angle);
    numeric::PointBatch a, b;
    const unsigned scalar_decided = numeric::scalar_points(c.figure, aim, c.radii, a);
    const unsigned simd128_decided = simd128(c.figure, aim, c.radii, b);
    if (scalar_decided != simd128_decided) {
      std::printf("kernel_agreement: FAIL: angle %.9g: decisions %#x (scalar), %#x (SIMD)\n",
                  c.angle, scalar_decided, simd128_decided);
      return 1;
    }
    for (int k = 0; k < numeric::batch_points; ++k) {
      if (!(scalar_decided & (1u << k))) continue;
      ++decided_points;
      if (!same_point(a.at(k), b.at(k))) {
        std::printf("kernel_agreement: FAIL: angle %.9g, radius %.9g: the kernels differ\n",
                    c.angle, c.radii[k]);
        return 1;
      }
    }
  }
  std::printf("kernel_agreement: %ld batches, %ld points decided alike by both kernels (%s)\n",
              cases, decided_points, numeric::fast_path_name());
  const ColourKernel colours = colour_kernel();
  if (!colours) {
    std::puts("kernel_agreement: FAIL: this build has no SIMD colour kernel");
    return 1;
  }
  std::mt19937 random(7);
  colour_cases::Ray ray;
  long coloured = 0;
  for (long round = 0; round < cases / 10; ++round) {
    colour_cases::draw(random, static_cast<int>(round), ray);
    const int i = colour_cases::first_difference(colours, ray);
    if (i >= 0) {
      std::printf("kernel_agreement: FAIL: colour mode %g, %s sweep, start %g %u: point %d at "
                  "(%.9g, %.9g): the colour kernels differ\n", ray.how.random_colors,
                  ray.how.rule == FloorRule::endless ? "endless" : "finite", ray.start.count,
                  ray.start.seed, i, ray.x[i], ray.y[i]);
      return 1;
    }
    coloured += ray.points;
  }
  std::printf("kernel_agreement: %ld points coloured and coded alike by both ways\n", coloured);
  return 0;
}
