#pragma once
// Sine and cosine in double of an argument that is a single, with a proven bound:
// |computed - exact| <= fast_trig_bound for every finite single. Written once, as a
// template over the lane type of the point kernels (point_kernel.h): one double, four in
// an AVX2 register, two in a WebAssembly SIMD vector. A lane type supplies only how it
// gathers a row of the reduction table and how it applies the quadrant (a choice and a
// sign, no rounding); every operation on the values is the template's, in its order, so
// every lane type gives the same doubles. Only +, -, * and conversions: no fused
// multiply-add, which WebAssembly lacks.
//
// Reduction. The single x is m * 2^e with an integer m < 2^24. Bits of 2/pi of weight
// 2^(1-e) and above add multiples of 4 to x * 2/pi, so for e' = max(e, 2) the table holds
// three 28-bit pieces c0, c1, c2 of 2/pi from weight 2^(1-e') down (84 bits). Each
// product p_i = x * c_i has at most 24 + 28 bits and is exact; k is the integer nearest to
// p0 + p1, p0 - k is exact (|p0| < 2^26 on a grid of 2^-52 or finer), and
// f = ((p0 - k) + p1) + p2 is x * 2/pi - k modulo 4, with |f| <= 1/2 + 2^-29.
// Errors, in units u = 2^-53:
//   the bits of 2/pi past the table: m * 2^(1-e'-84) * 2^e < 2^-59, times pi/2: 0.03 u
//   the two sums that make f (|f| < 1): 2 * 2^-54 = 1 u, times pi/2:           1.6 u
//   theta = f * (pi/2 rounded): the constant's error and the product's:           1 u
//   the Taylor series of degree 15 (sine) and 16 (cosine), |theta| < 0.786: the
//     remainders, below theta^17/17! = 2^-54.2 and theta^18/18! = 2^-58.8:          0.5 u
//     coefficients 1/k! rounded, the roundings of the polynomial in z = theta^2
//     (its terms alternate and stay below 0.1 after the first two) and of the sum:  < 2.5 u
// in all below 5.7 u, about 2^-50.5; fast_trig_bound takes 2^-48. The polynomials are
// evaluated in Estrin's order (powers z^2, z^4 and pairs of terms), which keeps
// their chains of dependent operations short.
#include <cstdint>
#include <cstring>

#include "numeric/constant_bits.h"

namespace numeric {

constexpr double fast_trig_bound = 0x1p-48;

namespace fast_trig {

constexpr double power_of_two(int k) {
  double v = 1;
  for (; k > 0; --k) v *= 2;
  for (; k < 0; ++k) v *= 0.5;
  return v;
}

// The 28 bits of 2/pi from weight 2^-first on, as a double.
constexpr double piece(int first) {
  const std::uint64_t bits = fraction_bits(two_over_pi_bits, two_over_pi_words, first) >> 36;
  return static_cast<double>(bits) * power_of_two(-(first + 27));
}

// Row j serves the singles whose last bit has the exponent e' = j + 2 (row 0 every e <= 2,
// that is every |x| below 2^26); the last row the largest singles.
constexpr int table_rows = 103;

struct ReductionTable {
  double c0[table_rows], c1[table_rows], c2[table_rows];
};

constexpr ReductionTable make_reduction_table() {
  ReductionTable t{};
  for (int j = 0; j < table_rows; ++j) {
    const int e = j + 2;  // e'
    t.c0[j] = piece(e - 1);
    t.c1[j] = piece(e + 27);
    t.c2[j] = piece(e + 55);
  }
  return t;
}

constexpr double shifter = 0x1.8p52;  // adding it rounds to an integer in the low bits
constexpr double half_pi = 1.5707963267948966;

constexpr double s3 = -1.0 / 6, s5 = 1.0 / 120, s7 = -1.0 / 5040, s9 = 1.0 / 362880,
                 s11 = -1.0 / 39916800, s13 = 1.0 / 6227020800, s15 = -1.0 / 1307674368000;
constexpr double c2 = -0.5, c4 = 1.0 / 24, c6 = -1.0 / 720, c8 = 1.0 / 40320,
                 c10 = -1.0 / 3628800, c12 = 1.0 / 479001600, c14 = -1.0 / 87178291200,
                 c16 = 1.0 / 20922789888000;

inline constexpr ReductionTable reduction_table = make_reduction_table();

// The row of x, from its biased exponent as a double: e = biased - 1023 - 23.
inline int row_index(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int row = static_cast<int>((bits >> 52) & 0x7FF) - 1048;
  return row < 0 ? 0 : (row >= table_rows ? table_rows - 1 : row);
}

// A row of the table in each lane.
template <typename Lanes>
struct TableRow {
  typename Lanes::V c0, c1, c2;
};

// Row 0 in every lane: that of every |x| below 2^26.
template <typename Lanes>
inline TableRow<Lanes> first_row() {
  return {Lanes::splat(reduction_table.c0[0]), Lanes::splat(reduction_table.c1[0]),
          Lanes::splat(reduction_table.c2[0])};
}

template <typename V>
inline V sine_series(V t, V z, V z2, V z4) {
  // s3 + s5 z + s7 z^2 + ... + s15 z^6
  const V low = (s3 + s5 * z) + z2 * (s7 + s9 * z);
  const V high = (s11 + s13 * z) + z2 * s15;
  return t + (t * z) * (low + z4 * high);
}

template <typename V>
inline V cosine_series(V z, V z2, V z4) {
  // c2 + c4 z + ... + c16 z^7
  const V low = (c2 + c4 * z) + z2 * (c6 + c8 * z);
  const V high = (c10 + c12 * z) + z2 * (c14 + c16 * z);
  return 1.0 + z * (low + z4 * high);
}

// Lanes provides the type V (doubles, with +, -, * of each other and of doubles), splat,
// and the two hooks:
//   gather_row(x): the TableRow of row_index(x) in each lane;
//   apply_quadrant(shifted, s, c, sine, cosine): with q the two lowest bits of each lane's
//     shifted (k mod 4, as an integer in the low bits of the double's significand),
//     sine = s, c, -s, -c and cosine = c, -s, -c, s for q = 0, 1, 2, 3.
// x must hold a single's value in every lane. Inlined always: the scalar kernel and
// fast_sine_cosine would otherwise share one copy, a call for every point.
template <typename Lanes>
[[gnu::always_inline]] inline void sine_cosine(typename Lanes::V x, typename Lanes::V& sine,
                                               typename Lanes::V& cosine) {
  using V = typename Lanes::V;
  const TableRow<Lanes> row = Lanes::gather_row(x);
  const V p0 = x * row.c0, p1 = x * row.c1, p2 = x * row.c2;
  const V shifted = (p0 + p1) + Lanes::splat(shifter);
  const V k = shifted - Lanes::splat(shifter);
  const V f = ((p0 - k) + p1) + p2;
  const V t = f * Lanes::splat(half_pi);
  const V z = t * t, z2 = z * z, z4 = z2 * z2;
  Lanes::apply_quadrant(shifted, sine_series(t, z, z2, z4), cosine_series(z, z2, z4), sine,
                        cosine);
}

}  // namespace fast_trig

struct FastSineCosine {
  double sine;
  double cosine;
};

// fast_trig::sine_cosine of one double, which must hold a single's value (point_batch.cpp:
// the scalar kernel's lane type).
FastSineCosine fast_sine_cosine(double x);

}  // namespace numeric
