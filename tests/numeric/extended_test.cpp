// The extended type's operations and conversions against MPFR at 64 bits, round to
// nearest with ties to even.
#include <bit>
#include <cmath>

#include "mpfr_support.h"
#include "numeric/constant_bits.h"

namespace {

using numeric::Extended;
using mpfr_check::Numbers;

// Values with few or many significant bits, exponents close together or far apart, so
// that sums, products, quotients and roots fall exactly on, next to and far from the
// halfway points of the format; now and then zero and infinity of either sign.
Extended draw(Numbers& n, int near_exponent) {
  Extended e;
  const int pick = n.below(64);
  // The sign is drawn before the early returns, so zeros and infinities come out with either sign
  // too.
  e.negative = n.below(2) == 1;
  if (pick == 0) return e;  // zero
  if (pick == 1) {
    e.kind = Extended::Kind::infinite;
    return e;
  }
  e.kind = Extended::Kind::finite;
  const int bits = 1 + n.below(64);
  std::uint64_t significand = n.next() | (std::uint64_t{1} << 63);
  // Keeps the leading `bits` bits: with bits = 3 the low 61 are cleared. The top bit was forced to
  // 1 above, so the significand stays normalised.
  if (bits < 64) significand &= ~((std::uint64_t{1} << (64 - bits)) - 1);
  if (n.below(8) == 0) significand = (std::uint64_t{1} << 63) | n.below(3);  // 2^63, +1, +2
  // Runs after the choice near 2^63 and overrides it when both come up. Significands this close to
  // 2^64 let a rounding carry into the next exponent.
  if (n.below(8) == 0) significand = ~std::uint64_t{0} - n.below(3);
  e.significand = significand;
  // A spread of 3 gives exponents from near_exponent - 3 to near_exponent + 3, both ends included;
  // 200 puts operands further apart than the 64 bits of a significand.
  const int spread = n.below(4) == 0 ? 200 : (n.below(2) == 0 ? 3 : 70);
  e.exponent = near_exponent + n.below(2 * spread + 1) - spread;
  return e;
}

enum class Op { add, subtract, multiply, divide, sqrt };

// Computes each case twice, with the extended type and with MPFR, and compares the results. The
// seed fixes the whole sequence, so a reported case number can be reproduced; the loop gives up
// after ten failures.
void check_op(Op op, long count, std::uint64_t seed) {
  Numbers n{seed};
  mpfr_t a, b, want;
  // At 64 bits MPFR rounds to the same width as the extended type. The variable argument list must
  // end in a null of pointer type, hence the cast.
  mpfr_inits2(64, a, b, want, static_cast<mpfr_ptr>(nullptr));
  long failures = 0;
  for (long i = 0; i < count && failures < 10; ++i) {
    const Extended x = draw(n, 0);
    // Sums and differences need exponents near each other for bits to overlap or cancel, so y is
    // drawn around x's exponent. For a square root y is drawn but not used.
    const Extended y = draw(n, op == Op::add || op == Op::subtract ? x.exponent : 0);
    mpfr_check::to_mpfr(a, x);
    mpfr_check::to_mpfr(b, y);
    Extended got;
    switch (op) {
      case Op::add: got = numeric::ext_add(x, y); mpfr_add(want, a, b, MPFR_RNDN); break;
      case Op::subtract: got = numeric::ext_subtract(x, y); mpfr_sub(want, a, b, MPFR_RNDN); break;
      case Op::multiply: got = numeric::ext_multiply(x, y); mpfr_mul(want, a, b, MPFR_RNDN); break;
      case Op::divide: got = numeric::ext_divide(x, y); mpfr_div(want, a, b, MPFR_RNDN); break;
      case Op::sqrt: got = numeric::ext_sqrt(x); mpfr_sqrt(want, a, MPFR_RNDN); break;
    }
    const auto same = mpfr_check::same(got, want);
    if (!same) {
      ++failures;
      ADD_FAILURE() << "case " << i << ": " << same.message();
    }
  }
  mpfr_clears(a, b, want, static_cast<mpfr_ptr>(nullptr));
}

TEST(Extended, AddMatchesMpfr) { check_op(Op::add, mpfr_check::scaled(1000000), 1); }
TEST(Extended, SubtractMatchesMpfr) { check_op(Op::subtract, mpfr_check::scaled(1000000), 2); }
TEST(Extended, MultiplyMatchesMpfr) { check_op(Op::multiply, mpfr_check::scaled(1000000), 3); }
TEST(Extended, DivideMatchesMpfr) { check_op(Op::divide, mpfr_check::scaled(1000000), 4); }
TEST(Extended, SquareRootMatchesMpfr) { check_op(Op::sqrt, mpfr_check::scaled(1000000), 5); }

// Square roots of exact squares and of their neighbours, where the root is an integer or
// just off one.
TEST(Extended, SquareRootOfSquaresAndNeighbours) {
  Numbers n{6};
  mpfr_t a, want;
  mpfr_inits2(64, a, want, static_cast<mpfr_ptr>(nullptr));
  for (int i = 0; i < 100000; ++i) {
    // The root lies in [2^31, 2^32), so its square plus one still fits in 64 bits, and its square
    // minus one is never zero.
    const std::uint64_t root = (n.next() >> 32) | 0x80000000u;
    Extended x;
    x.kind = Extended::Kind::finite;
    const std::uint64_t square = root * root + static_cast<std::uint64_t>(n.below(3)) - 1;
    x.significand = square << std::countl_zero(square);
    // Undoes the normalising shift, then scales by an even power of two so that the root of an
    // exact square keeps its integer significand. For root 2^31 the square 2^62 has one leading
    // zero, giving exponent 62 before scaling.
    x.exponent = 63 - std::countl_zero(square) + 2 * n.below(50) - 50;
    mpfr_check::to_mpfr(a, x);
    mpfr_sqrt(want, a, MPFR_RNDN);
    ASSERT_TRUE(mpfr_check::same(numeric::ext_sqrt(x), want)) << i;
  }
  mpfr_clears(a, want, static_cast<mpfr_ptr>(nullptr));
}

// Conversions: singles and doubles in exactly, and out rounded with subnormals, the
// overflow to infinity and halfway cases.
TEST(Extended, ConversionsMatchMpfr) {
  Numbers n{7};
  mpfr_t a;
  mpfr_init2(a, 64);
  for (int i = 0; i < 1000000; ++i) {
    const float f = n.any_single();
    const Extended e = numeric::to_extended(f);
    // This equality takes -0 for +0; the comparison with MPFR below also checks the sign.
    ASSERT_EQ(numeric::to_single(e), f);
    mpfr_set_flt(a, f, MPFR_RNDN);
    ASSERT_TRUE(mpfr_check::same(e, a));
    // Half the draws centre on exponents -126 to -155, around the single's subnormals; the others
    // centre on -150 to 149, which reaches past the largest single.
    Extended x = draw(n, n.below(2) == 0 ? -126 - n.below(30) : n.below(300) - 150);
    // Moves half of the finite values to exponents between -2251 and 148, which covers the
    // double's subnormals and its underflow to zero.
    if (n.below(2) == 0) x.exponent = -1022 - n.below(60) + (x.exponent % 40) * 30;
    mpfr_check::to_mpfr(a, x);
    const float single = numeric::to_single(x);
    // Rounds straight from 64 bits to single; going through double could round twice.
    const float mpfr_single = mpfr_get_flt(a, MPFR_RNDN);
    // Comparing bytes tells -0 from +0, which == would not.
    ASSERT_TRUE(std::memcmp(&single, &mpfr_single, sizeof single) == 0 ||
                (std::isnan(single) && std::isnan(mpfr_single)))
        << i << ": " << single << " vs " << mpfr_single;
    const double d = numeric::to_double(x), mpfr_double = mpfr_get_d(a, MPFR_RNDN);
    ASSERT_TRUE(std::memcmp(&d, &mpfr_double, sizeof d) == 0 ||
                (std::isnan(d) && std::isnan(mpfr_double)))
        << i << ": " << d << " vs " << mpfr_double;
    // The lambda reloads `a` with the double, exactly since 53 bits fit in 64, so it must come
    // after the last use of x's value in `a`.
    ASSERT_TRUE(mpfr_check::same(numeric::to_extended(mpfr_double), [&] {
      mpfr_set_d(a, mpfr_double, MPFR_RNDN);
      return static_cast<mpfr_srcptr>(a);
    }()));
  }
  mpfr_clear(a);
}

// Every NaN comes out as the one NaN; the signs of zeros follow IEEE 754.
TEST(Extended, SpecialValues) {
  using numeric::to_extended;
  using numeric::to_single;
  const float nan = numeric::canonical_nan(), inf = INFINITY;
  // A NaN is unequal even to itself, so its bits are compared instead.
  std::uint32_t bits;
  std::memcpy(&bits, &nan, sizeof bits);
  EXPECT_EQ(bits, 0xFFC00000u);
  const auto single = [](const Extended& e) { return to_single(e); };
  const auto is_canonical_nan = [](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b == 0xFFC00000u;
  };
  EXPECT_TRUE(is_canonical_nan(single(numeric::ext_subtract(to_extended(inf), to_extended(inf)))));
  EXPECT_TRUE(is_canonical_nan(single(numeric::ext_divide(to_extended(0.0f), to_extended(0.0f)))));
  EXPECT_TRUE(is_canonical_nan(single(numeric::ext_multiply(to_extended(inf), to_extended(0.0f)))));
  EXPECT_TRUE(is_canonical_nan(single(numeric::ext_sqrt(to_extended(-1.0f)))));
  EXPECT_EQ(single(numeric::ext_divide(to_extended(3.0f), to_extended(0.0f))), inf);
  EXPECT_EQ(single(numeric::ext_divide(to_extended(-3.0f), to_extended(0.0f))), -inf);
  // Equal operands cancel to +0 in round to nearest, while the next two keep -0; only signbit
  // shows the difference.
  EXPECT_FALSE(std::signbit(single(numeric::ext_subtract(to_extended(2.5f), to_extended(2.5f)))));
  EXPECT_TRUE(std::signbit(single(numeric::ext_add(to_extended(-0.0f), to_extended(-0.0f)))));
  EXPECT_TRUE(std::signbit(single(numeric::ext_sqrt(to_extended(-0.0f)))));
}

// The tables of 2/pi and pi/2 that the reductions use, bit for bit.
TEST(ConstantBits, TwoOverPiAndHalfPiMatchMpfr) {
  mpfr_t pi, x;
  // 5000 bits cover at most 156 words of 32 bits; a longer table needs more precision here.
  mpfr_init2(pi, 5000);
  mpfr_init2(x, 5000);
  mpfr_const_pi(pi, MPFR_RNDN);
  // Peels off 32 bits a time: the multiplication moves the next word in front of the point,
  // truncation reads it, and the subtraction leaves the fraction. This uses up x, so x must be set
  // again before each call. A failed assertion leaves only the lambda, and the other table is
  // still checked.
  auto check = [&](const std::uint32_t* words, int count) {
    for (int i = 0; i < count; ++i) {
      mpfr_mul_2ui(x, x, 32, MPFR_RNDN);
      const unsigned long word = mpfr_get_ui(x, MPFR_RNDZ);
      mpfr_sub_ui(x, x, word, MPFR_RNDN);
      ASSERT_EQ(words[i], word) << "word " << i;
    }
  };
  mpfr_ui_div(x, 2, pi, MPFR_RNDN);
  check(numeric::two_over_pi_bits, numeric::two_over_pi_words);
  mpfr_div_2ui(x, pi, 1, MPFR_RNDN);
  // Half pi is 1.57..., so the leading 1 is removed and the words hold the fraction alone; with it
  // the first word would not fit in 32 bits.
  mpfr_sub_ui(x, x, 1, MPFR_RNDN);
  check(numeric::half_pi_bits, numeric::half_pi_words);
  mpfr_clear(pi);
  mpfr_clear(x);
}

}  // namespace
