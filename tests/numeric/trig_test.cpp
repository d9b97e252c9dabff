// Sine and cosine: the slow path's, correctly rounded to the extended format, against
// MPFR's at 64 bits; the fast path's against its bound, measured with MPFR at 160 bits.
#include <cmath>
#include <vector>

#include "mpfr_support.h"
#include "numeric/extended_trig.h"
#include "numeric/fast_trig.h"

namespace {

using mpfr_check::Numbers;

enum class Kind { any, near_quarter_turns, bent_angles, tiny_and_small };

// Singles of every kind: any bit pattern; the singles nearest to multiples k pi/2 with k
// up to 2^127, and their neighbours (the hardest reductions: a sine or cosine is tiny); the
// bent angles of the figures, near -90 and out to two million; and tiny ones.
std::vector<float> arguments(Kind kind, long count, std::uint64_t seed) {
  Numbers n{seed};
  std::vector<float> out;
  mpfr_t x, half_pi;
  mpfr_init2(x, 400);
  mpfr_init2(half_pi, 400);
  mpfr_const_pi(half_pi, MPFR_RNDN);
  mpfr_div_2ui(half_pi, half_pi, 1, MPFR_RNDN);
  while (static_cast<long>(out.size()) < count) {
    switch (kind) {
      case Kind::any: out.push_back(n.any_single()); break;
      case Kind::near_quarter_turns: {
        mpfr_set_d(x, static_cast<double>(n.next() >> 11) * 0x1p-53, MPFR_RNDN);
        mpfr_mul_2si(x, x, 1 + n.below(127), MPFR_RNDN);
        mpfr_rint(x, x, MPFR_RNDN);
        mpfr_mul(x, x, half_pi, MPFR_RNDN);
        const float f = mpfr_get_flt(x, MPFR_RNDN);
        if (!std::isfinite(f)) break;
        out.push_back(f);
        out.push_back(std::nextafter(f, INFINITY));
        out.push_back(-std::nextafter(f, 0.0f));
        break;
      }
      case Kind::bent_angles:
        out.push_back(static_cast<float>(-90 - 2000000.0 * static_cast<double>(n.next() >> 11) *
                                                   0x1p-53 * (n.below(2) ? 1 : 1e-4)));
        break;
      case Kind::tiny_and_small:
        out.push_back(std::ldexp(static_cast<float>(n.below(1 << 24)), -n.below(174)));
        break;
    }
  }
  mpfr_clear(x);
  mpfr_clear(half_pi);
  out.resize(count);
  return out;
}

void check_slow(Kind kind, long count, std::uint64_t seed) {
  mpfr_t x, want;
  mpfr_init2(x, 64);
  mpfr_init2(want, 64);
  long failures = 0;
  for (float f : arguments(kind, count, seed)) {
    const numeric::ExtendedSineCosine got = numeric::ext_sine_cosine(f);
    mpfr_set_flt(x, f, MPFR_RNDN);
    mpfr_sin(want, x, MPFR_RNDN);
    const auto sine = mpfr_check::same(got.sine, want);
    mpfr_cos(want, x, MPFR_RNDN);
    const auto cosine = mpfr_check::same(got.cosine, want);
    if (!sine || !cosine) {
      ADD_FAILURE() << "x = " << f << " (" << std::hexfloat << f << std::defaultfloat
                    << "): sine " << sine.message() << "; cosine " << cosine.message();
      if (++failures == 10) break;
    }
  }
  mpfr_clear(x);
  mpfr_clear(want);
}

TEST(ExtendedTrig, AnySingleMatchesMpfr) { check_slow(Kind::any, mpfr_check::scaled(400000), 11); }
TEST(ExtendedTrig, NearMultiplesOfHalfPiMatchMpfr) {
  check_slow(Kind::near_quarter_turns, mpfr_check::scaled(300000), 12);
}
TEST(ExtendedTrig, BentAnglesMatchMpfr) {
  check_slow(Kind::bent_angles, mpfr_check::scaled(300000), 13);
}
TEST(ExtendedTrig, TinyAndSmallMatchMpfr) {
  check_slow(Kind::tiny_and_small, mpfr_check::scaled(200000), 14);
}

// Arguments whose sine or cosine lies closest to a halfway point between neighbours in the
// extended format, found by a search over 2^27 singles with MPFR at 200 bits: the
// evaluation has to go past its first precision to round them.
TEST(ExtendedTrig, HardestRoundingsFoundMatchMpfr) {
  const float hard[] = {
#include "hard_trig_arguments.inc"
  };
  mpfr_t x, want;
  mpfr_init2(x, 64);
  mpfr_init2(want, 64);
  for (float f : hard) {
    const numeric::ExtendedSineCosine got = numeric::ext_sine_cosine(f);
    mpfr_set_flt(x, f, MPFR_RNDN);
    mpfr_sin(want, x, MPFR_RNDN);
    EXPECT_TRUE(mpfr_check::same(got.sine, want)) << std::hexfloat << f;
    mpfr_cos(want, x, MPFR_RNDN);
    EXPECT_TRUE(mpfr_check::same(got.cosine, want)) << std::hexfloat << f;
  }
  mpfr_clear(x);
  mpfr_clear(want);
}

TEST(ExtendedTrig, ZeroAndNonFinite) {
  const auto zero = numeric::ext_sine_cosine(-0.0f);
  EXPECT_TRUE(std::signbit(numeric::to_single(zero.sine)));
  EXPECT_EQ(numeric::to_single(zero.cosine), 1.0f);
  for (float f : {INFINITY, -INFINITY, NAN}) {
    const auto r = numeric::ext_sine_cosine(f);
    EXPECT_TRUE(std::isnan(numeric::to_single(r.sine)) && std::isnan(numeric::to_single(r.cosine)));
  }
}

// The fast sine and cosine stay within the bound that the fast path's checks rely on.
void check_fast(Kind kind, long count, std::uint64_t seed) {
  mpfr_t x, exact, error;
  mpfr_inits2(160, x, exact, error, static_cast<mpfr_ptr>(nullptr));
  double worst = 0;
  float worst_at = 0;
  for (float f : arguments(kind, count, seed)) {
    const numeric::FastSineCosine got = numeric::fast_sine_cosine(f);
    mpfr_set_flt(x, f, MPFR_RNDN);
    for (int which = 0; which < 2; ++which) {
      if (which == 0) {
        mpfr_sin(exact, x, MPFR_RNDN);
      } else {
        mpfr_cos(exact, x, MPFR_RNDN);
      }
      mpfr_sub_d(error, exact, which == 0 ? got.sine : got.cosine, MPFR_RNDN);
      const double e = std::fabs(mpfr_get_d(error, MPFR_RNDU));
      if (!(e <= worst)) {
        worst = e;
        worst_at = f;
      }
    }
  }
  EXPECT_LE(worst, numeric::fast_trig_bound) << "at " << std::hexfloat << worst_at;
  std::printf("largest error of the fast sine and cosine: %.3g (2^%.1f), bound 2^-48\n", worst,
              std::log2(worst));
  mpfr_clears(x, exact, error, static_cast<mpfr_ptr>(nullptr));
}

TEST(FastTrig, AnySingleWithinTheBound) { check_fast(Kind::any, mpfr_check::scaled(500000), 21); }
TEST(FastTrig, NearMultiplesOfHalfPiWithinTheBound) {
  check_fast(Kind::near_quarter_turns, mpfr_check::scaled(400000), 22);
}
TEST(FastTrig, BentAnglesWithinTheBound) {
  check_fast(Kind::bent_angles, mpfr_check::scaled(500000), 23);
}
TEST(FastTrig, TinyAndSmallWithinTheBound) {
  check_fast(Kind::tiny_and_small, mpfr_check::scaled(300000), 24);
}

}  // namespace
