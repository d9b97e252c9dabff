// The point computation: the fast kernels agree with each other lane for lane, and with
// the slow path and MPFR's evaluation of the rule wherever they decide; the cases that the
// fast path hands on (the focus itself, non-finite values, ties) come out as the rule says.
#include <cmath>
#include <limits>

#include "mpfr_support.h"
#include "numeric/point_batch.h"
#include "numeric/point_rule.h"
#include "support/mpfr_rule.h"

namespace {

using mpfr_check::Case;
using mpfr_check::Numbers;
using mpfr_check::draw;
using numeric::PointFields;
using numeric::PointFigure;

bool same_fields(const PointFields& a, const PointFields& b) {
  return mpfr_rule::differences(a, b) == 0;
}

TEST(PointKernels, ScalarAndAvx2GiveTheSameValuesAndDecisions) {
  const numeric::PointKernel avx2 = numeric::avx2_kernel();
  if (!avx2) GTEST_SKIP() << "no AVX2 kernel on this build or processor";
  Numbers n{31};
  for (long i = 0; i < mpfr_check::scaled(500000); ++i) {
    const Case c = draw(n);
    const numeric::RayAim aim = numeric::aim(c.angle);
    numeric::PointBatch a, b;
    const unsigned scalar_decided = numeric::scalar_points(c.figure, aim, c.radii, a);
    const unsigned avx2_decided = avx2(c.figure, aim, c.radii, b);
    ASSERT_EQ(scalar_decided, avx2_decided) << "angle " << c.angle;
    for (int k = 0; k < numeric::batch_points; ++k) {
      if (scalar_decided & (1u << k)) {
        ASSERT_TRUE(same_fields(a.at(k), b.at(k))) << "angle " << c.angle << " radius " << c.radii[k];
      }
    }
  }
}

// Whatever the fast path decides is what the slow path computes and what MPFR computes.
TEST(PointRule, FastPathSlowPathAndMpfrAgree) {
  Numbers n{32};
  mpfr_rule::Scratch scratch;
  long slow = 0, points = 0;
  for (long i = 0; i < mpfr_check::scaled(20000); ++i) {
    const Case c = draw(n);
    const numeric::RayAim aim = numeric::aim(c.angle);
    numeric::PointBatch batch;
    slow += numeric::compute_points(c.figure, aim, c.radii, numeric::batch_points, batch);
    for (int k = 0; k < numeric::batch_points; ++k, ++points) {
      const PointFields got = batch.at(k);
      const PointFields exact = numeric::exact_point(c.figure, c.angle, c.radii[k]);
      const PointFields mpfr = mpfr_rule::point(scratch, c.figure, c.angle, c.radii[k]);
      ASSERT_TRUE(same_fields(exact, mpfr)) << "slow path: angle " << c.angle << " r " << c.radii[k];
      ASSERT_TRUE(same_fields(got, mpfr)) << "fast path: angle " << c.angle << " r " << c.radii[k];
    }
  }
  EXPECT_LT(slow, points);  // the fast path decides most
}

// Points that the fast path cannot decide and must hand on, with what the rule gives.
TEST(PointRule, HandedOnCasesFollowTheRule) {
  mpfr_rule::Scratch scratch;
  const float big = std::numeric_limits<float>::max();
  struct Edge {
    PointFigure figure;
    float angle, radius;
  } cases[] = {
      {{250, 240, 200}, 0, 1},                     // the first point of the starting figure
      {{250, 240, 200}, 0, 238},
      {{250, 240, 200}, -0.0f, 5},
      {{250, 240, 100}, 1.57079637f, 100},         // near the focus
      {{250, 240, 5}, 1.57079625f, 5},
      {{250, 240, 500}, big, 7},                   // angles at the end of the range
      {{250, 240, 500}, -big, 238},
      {{250, 240, 0}, 1e30f, 3},
      {{0, 0, 0}, 0, 0},                           // everything zero
      {{250, 240, 200}, INFINITY, 1},              // not finite
      {{250, 240, 200}, NAN, 1},
      {{1e38f, -1e38f, 3e38f}, 2.5f, 200},         // far outside the screen
  };
  for (const Edge& e : cases) {
    const numeric::RayAim aim = numeric::aim(e.angle);
    numeric::PointBatch batch;
    numeric::compute_points(e.figure, aim, &e.radius, 1, batch);
    const PointFields got = batch.at(0);
    const PointFields want = mpfr_rule::point(scratch, e.figure, e.angle, e.radius);
    EXPECT_TRUE(same_fields(got, want)) << "angle " << e.angle << " radius " << e.radius
                                        << ": bent " << got.bent_angle << " vs " << want.bent_angle;
    EXPECT_TRUE(same_fields(numeric::exact_point(e.figure, e.angle, e.radius), want));
  }
}

// The point on the focus itself: distance 0, bend infinite, the drawn point not finite,
// and the one NaN of the program in its coordinates.
TEST(PointRule, PointOnTheFocus) {
  for (float f = 5; f <= 500; f += 5) {
    for (float a = std::nextafter(1.5707964f, 0.0f); a < 1.5707966f; a = std::nextafter(a, 2.0f)) {
      const PointFigure figure{250, 240, f};
      numeric::PointBatch batch;
      numeric::compute_points(figure, numeric::aim(a), &f, 1, batch);
      const PointFields p = batch.at(0);
      if (p.distance_to_focus != 0) continue;
      EXPECT_EQ(p.bend, INFINITY);
      EXPECT_EQ(p.bent_angle, INFINITY);
      std::uint32_t bits;
      std::memcpy(&bits, &p.point_x, sizeof bits);
      EXPECT_EQ(bits, 0xFFC00000u);
      std::memcpy(&bits, &p.point_y, sizeof bits);
      EXPECT_EQ(bits, 0xFFC00000u);
      return;
    }
  }
  FAIL() << "no angle puts a point on the focus";
}

}  // namespace
