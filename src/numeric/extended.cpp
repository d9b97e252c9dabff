#include "numeric/extended.h"

#include <cstring>
#include <limits>
#include <type_traits>

#include "numeric/wide.h"

namespace numeric {

namespace {

using Kind = Extended::Kind;

Extended special(Kind kind, bool negative = false) {
  Extended e;
  e.kind = kind;
  e.negative = negative;
  return e;
}

// The magnitude wide * 2^(exponent - 127), wide non-zero, rounded to 64 bits. Bits that
// an operation lost below the lowest bit of wide must have been jammed into it.
Extended round_wide(bool negative, std::int32_t exponent, U128 wide) {
  const int shift = leading_zeros(wide);
  wide = shift_left(wide, shift);
  const std::uint64_t half = std::uint64_t{1} << 63;
  const bool round_up = wide.lo > half || (wide.lo == half && (wide.hi & 1));
  return ext_finite(negative, exponent - shift, wide.hi, round_up);
}

// The value of a single or a double, exactly: its bits as the format lays them out (sign,
// biased exponent, fraction; an exponent field of all ones for infinities and NaN, of 0
// for zeros and subnormals, whose values lie on the grid of the least normal exponent).
template <typename Float>
Extended exact_value(Float value) {
  using Bits = std::conditional_t<sizeof(Float) == 4, std::uint32_t, std::uint64_t>;
  constexpr int fraction_bits = std::numeric_limits<Float>::digits - 1;  // 23 or 52
  constexpr int sign_bit = 8 * sizeof(Float) - 1;
  constexpr int all_ones = (1 << (sign_bit - fraction_bits)) - 1;        // 0xFF or 0x7FF
  constexpr int bias = all_ones / 2;
  Bits bits;
  std::memcpy(&bits, &value, sizeof bits);
  const bool negative = (bits >> sign_bit) != 0;
  const int biased = static_cast<int>((bits >> fraction_bits) & all_ones);
  std::uint64_t mantissa = bits & ((std::uint64_t{1} << fraction_bits) - 1);
  if (biased == all_ones) return special(mantissa != 0 ? Kind::nan : Kind::infinite, negative);
  if (biased == 0 && mantissa == 0) return special(Kind::zero, negative);
  if (biased != 0) mantissa |= std::uint64_t{1} << fraction_bits;
  // The exponent of the leading bit: that of the implicit one's place, less the places a
  // subnormal's leading bit lies below it.
  const int shift = leading_zeros(mantissa);
  const int exponent = (biased == 0 ? 1 - bias : biased - bias) - (shift - (63 - fraction_bits));
  return ext_finite(negative, exponent, mantissa << shift);
}

// significand * 2^(exponent - 63) rounded, ties to even, to a format with `bits` bits of
// significand whose normal values start at 2^min_exponent (below, its subnormal grid):
// the result is integer * 2^lsb_exponent.
struct Rounded {
  std::uint64_t integer;
  int lsb_exponent;
};

Rounded round_to_bits(std::uint64_t significand, int exponent, int bits, int min_exponent) {
  // The least weight kept: bits - 1 below the leading bit, but never below the subnormal
  // grid of the format.
  int lsb = exponent - (bits - 1);
  if (lsb < min_exponent - (bits - 1)) lsb = min_exponent - (bits - 1);
  const int drop = lsb - (exponent - 63);  // low bits of the significand dropped
  if (drop <= 0) return {significand, exponent - 63};
  std::uint64_t kept, rest, half;
  if (drop >= 65) {
    kept = 0;
    rest = 1;  // below a half: some bits, smaller than half the unit
    half = 2;
  } else if (drop == 64) {
    kept = 0;
    rest = significand;
    half = std::uint64_t{1} << 63;
  } else {
    kept = significand >> drop;
    rest = significand & ((std::uint64_t{1} << drop) - 1);
    half = std::uint64_t{1} << (drop - 1);
  }
  if (rest > half || (rest == half && (kept & 1))) ++kept;
  return {kept, lsb};
}

}  // namespace

float canonical_nan() {
  const std::uint32_t bits = 0xFFC00000u;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

Extended to_extended(float value) { return exact_value(value); }

Extended to_extended(double value) { return exact_value(value); }

// The rounded value integer * 2^lsb as the bits of a binary format: (lsb - least lsb) *
// 2^(bits - 1) + integer, which also carries a rounding up into the exponent field and,
// past the largest finite value, gives exactly the bits of infinity.
std::uint64_t pack_magnitude(const Extended& value, int bits, int min_exponent,
                             std::uint64_t infinity_bits) {
  if (value.exponent > -min_exponent + 1) return infinity_bits;
  const Rounded r = round_to_bits(value.significand, value.exponent, bits, min_exponent);
  const int least_lsb = min_exponent - (bits - 1);
  const std::uint64_t magnitude =
      (static_cast<std::uint64_t>(r.lsb_exponent - least_lsb) << (bits - 1)) + r.integer;
  return magnitude >= infinity_bits ? infinity_bits : magnitude;
}

float to_single(const Extended& value) {
  std::uint32_t bits = value.negative ? 0x80000000u : 0u;
  switch (value.kind) {
    case Kind::nan: return canonical_nan();
    case Kind::zero: break;
    case Kind::infinite: bits |= 0x7F800000u; break;
    case Kind::finite:
      bits |= static_cast<std::uint32_t>(pack_magnitude(value, 24, -126, 0x7F800000u));
      break;
  }
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

double to_double(const Extended& value) {
  std::uint64_t bits = value.negative ? std::uint64_t{1} << 63 : 0;
  const std::uint64_t infinity = std::uint64_t{0x7FF} << 52;
  switch (value.kind) {
    case Kind::nan: return static_cast<double>(canonical_nan());
    case Kind::zero: break;
    case Kind::infinite: bits |= infinity; break;
    case Kind::finite: bits |= pack_magnitude(value, 53, -1022, infinity); break;
  }
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

Extended ext_negate(Extended value) {
  if (value.kind != Kind::nan) value.negative = !value.negative;
  return value;
}

Extended ext_add(const Extended& a, const Extended& b) {
  if (a.kind == Kind::nan || b.kind == Kind::nan) return special(Kind::nan, true);
  if (a.kind == Kind::infinite || b.kind == Kind::infinite) {
    if (a.kind == Kind::infinite && b.kind == Kind::infinite && a.negative != b.negative) {
      return special(Kind::nan, true);
    }
    return a.kind == Kind::infinite ? a : b;
  }
  if (a.kind == Kind::zero && b.kind == Kind::zero) {
    return special(Kind::zero, a.negative && b.negative);  // -0 only for -0 + -0
  }
  if (a.kind == Kind::zero) return b;
  if (b.kind == Kind::zero) return a;
  // Both finite: big has the larger exponent.
  const bool a_first = a.exponent > b.exponent ||
                       (a.exponent == b.exponent && a.significand >= b.significand);
  const Extended& big = a_first ? a : b;
  const Extended& small = a_first ? b : a;
  const int gap = big.exponent - small.exponent;
  // Both as 128-bit integers at big's scale: the smaller one loses, at most, bits far
  // below the 64 kept ones, and those are jammed into its lowest bit.
  const U128 big_wide{big.significand, 0};
  const U128 small_wide =
      gap >= 128 ? U128{0, 1} : shift_right_jam(U128{small.significand, 0}, gap);
  if (big.negative == small.negative) {
    U128 sum = add(big_wide, small_wide);
    if (less(sum, big_wide)) {  // carried out of 128 bits
      sum = shift_right_jam(sum, 1);
      sum.hi |= std::uint64_t{1} << 63;
      return round_wide(big.negative, big.exponent + 1, sum);
    }
    return round_wide(big.negative, big.exponent, sum);
  }
  const U128 difference = subtract(big_wide, small_wide);
  if (is_zero(difference)) return special(Kind::zero, false);  // x - x is +0
  return round_wide(big.negative, big.exponent, difference);
}

Extended ext_subtract(const Extended& a, const Extended& b) {
  return ext_add(a, b.kind == Kind::nan ? b : ext_negate(b));
}

Extended ext_multiply(const Extended& a, const Extended& b) {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::nan || b.kind == Kind::nan) return special(Kind::nan, true);
  if (a.kind == Kind::infinite || b.kind == Kind::infinite) {
    if (a.kind == Kind::zero || b.kind == Kind::zero) return special(Kind::nan, true);
    return special(Kind::infinite, negative);
  }
  if (a.kind == Kind::zero || b.kind == Kind::zero) return special(Kind::zero, negative);
  // (sa * 2^(ea-63)) * (sb * 2^(eb-63)) = product * 2^((ea + eb + 1) - 127)
  return round_wide(negative, a.exponent + b.exponent + 1,
                    multiply_wide(a.significand, b.significand));
}

Extended ext_divide(const Extended& a, const Extended& b) {
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::nan || b.kind == Kind::nan) return special(Kind::nan, true);
  if (a.kind == Kind::infinite) {
    return b.kind == Kind::infinite ? special(Kind::nan, true) : special(Kind::infinite, negative);
  }
  if (b.kind == Kind::infinite) return special(Kind::zero, negative);
  if (b.kind == Kind::zero) {
    return a.kind == Kind::zero ? special(Kind::nan, true) : special(Kind::infinite, negative);
  }
  if (a.kind == Kind::zero) return special(Kind::zero, negative);
  // The quotient floor(sa * 2^66 / sb), 66 or 67 bits, by restoring division; a remainder
  // is jammed into its lowest bit, two places below the rounding bit at least.
  std::uint64_t remainder = a.significand;
  bool carry = false;
  U128 quotient;
  for (int i = 0; i <= 66; ++i) {
    if (i > 0) {
      carry = (remainder >> 63) != 0;
      remainder <<= 1;
    }
    const bool bit = carry || remainder >= b.significand;
    if (bit) remainder -= b.significand;
    quotient = shift_left(quotient, 1);
    quotient.lo |= bit ? 1u : 0u;
  }
  if (remainder != 0) quotient.lo |= 1;
  // (sa / sb) * 2^(ea - eb) = quotient * 2^(ea - eb - 66) = quotient * 2^((ea - eb + 61) - 127)
  return round_wide(negative, a.exponent - b.exponent + 61, quotient);
}

Extended ext_sqrt(const Extended& value) {
  if (value.kind == Kind::nan) return special(Kind::nan, true);
  if (value.kind == Kind::zero) return value;  // sqrt(-0) is -0
  if (value.negative) return special(Kind::nan, true);
  if (value.kind == Kind::infinite) return value;
  // value = s * 2^t with t = exponent - 63; n = s * 2^k with t - k even, so that
  // sqrt(value) = sqrt(n) * 2^((t - k) / 2), and sqrt(n) lies in [2^63, 2^64).
  const int t = value.exponent - 63;
  const int k = (t % 2 == 0) ? 64 : 63;
  U128 n = shift_left(U128{0, value.significand}, k);
  // Digit-by-digit square root: root = floor(sqrt(n)), n ends as n - root^2.
  U128 root, bit{std::uint64_t{1} << 62, 0};
  while (!is_zero(bit)) {
    const U128 trial = add(root, bit);
    root = shift_right(root, 1);
    if (!less(n, trial)) {
      n = subtract(n, trial);
      root = add(root, bit);
    }
    bit = shift_right(bit, 2);
  }
  // sqrt(n) > root + 1/2 exactly when n - root^2 > root; it is never equal.
  return ext_finite(false, (t - k) / 2 + 63, root.lo, less(U128{0, root.lo}, n));
}

}  // namespace numeric
