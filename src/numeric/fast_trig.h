#pragma once
// Sine and cosine in double of an argument that is a single, with a proven bound:
// |computed - exact| <= fast_trig_bound for every finite single. The same operations, in
// the same order, serve the scalar path (here) and the AVX2 path (point_batch_avx2.cpp),
// so both give the same doubles. Only +, -, * and conversions: no fused multiply-add, which
// WebAssembly lacks.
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
inline int table_row(double x) {
  std::uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int row = static_cast<int>((bits >> 52) & 0x7FF) - 1048;
  return row < 0 ? 0 : (row >= table_rows ? table_rows - 1 : row);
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

}  // namespace fast_trig

struct FastSineCosine {
  double sine;
  double cosine;
};

// x must hold a single's value.
inline FastSineCosine fast_sine_cosine(double x) {
  using namespace fast_trig;
  const int row = table_row(x);
  const double p0 = x * reduction_table.c0[row];
  const double p1 = x * reduction_table.c1[row];
  const double p2 = x * reduction_table.c2[row];
  const double shifted = (p0 + p1) + shifter;
  const double k = shifted - shifter;
  std::uint64_t k_bits;
  std::memcpy(&k_bits, &shifted, sizeof k_bits);
  const double f = ((p0 - k) + p1) + p2;
  const double t = f * half_pi;
  const double z = t * t, z2 = z * z, z4 = z2 * z2;
  const double s = sine_series(t, z, z2, z4), c = cosine_series(z, z2, z4);
  const unsigned quadrant = static_cast<unsigned>(k_bits & 3);
  FastSineCosine r;
  r.sine = (quadrant & 1) ? c : s;
  r.cosine = (quadrant & 1) ? s : c;
  if (quadrant & 2) r.sine = -r.sine;
  if ((quadrant + 1) & 2) r.cosine = -r.cosine;
  return r;
}

}  // namespace numeric
