#pragma once
// Binary floating-point numbers of N 64-bit limbs, for the sine and cosine that are
// rounded to the extended format. Every operation truncates its result to N limbs: it is
// within one unit of its last limb (two for a sum) of the exact one. No special values;
// zero has all limbs 0.
#include <array>
#include <cstdint>

#include "numeric/wide.h"

namespace numeric {

template <int N>
struct MultiFloat {
  bool negative = false;
  int exponent = 0;                 // the value is (limbs as an integer) * 2^(exponent - 64N)
  std::array<std::uint64_t, N> limbs{};  // least significant first; top bit of limbs[N-1] set
  bool is_zero() const { return limbs[N - 1] == 0; }
};

namespace multi {

// Shifts the K-limb integer left until its top bit is set; gives the shift.
template <int K>
int normalize(std::array<std::uint64_t, K>& v) {
  int shift = 0;
  while (shift < 64 * K && v[K - 1] == 0) {
    for (int i = K - 1; i > 0; --i) v[i] = v[i - 1];
    v[0] = 0;
    shift += 64;
  }
  if (shift >= 64 * K) return 0;
  const int bits = leading_zeros(v[K - 1]);
  if (bits > 0) {
    for (int i = K - 1; i > 0; --i) v[i] = (v[i] << bits) | (v[i - 1] >> (64 - bits));
    v[0] <<= bits;
  }
  return shift + bits;
}

// The top N limbs of a K-limb integer (K >= N) with the scale of its top bit, as a number.
template <int N, int K>
MultiFloat<N> from_wide(bool negative, int top_exponent, std::array<std::uint64_t, K> v) {
  MultiFloat<N> r;
  const int shift = normalize<K>(v);
  if (v[K - 1] == 0) return r;
  r.negative = negative;
  r.exponent = top_exponent - shift;
  for (int i = 0; i < N; ++i) r.limbs[i] = v[K - N + i];
  return r;
}

// integer * 2^scale, for an integer of up to 64 bits.
template <int N>
MultiFloat<N> from_integer(bool negative, std::uint64_t integer, int scale) {
  std::array<std::uint64_t, N> v{};
  v[N - 1] = integer;
  return from_wide<N, N>(negative, scale + 64, v);
}

template <int N>
MultiFloat<N> multiply(const MultiFloat<N>& a, const MultiFloat<N>& b) {
  if (a.is_zero() || b.is_zero()) return {};
  std::array<std::uint64_t, 2 * N> product{};
  for (int i = 0; i < N; ++i) {
    std::uint64_t carry = 0;
    for (int j = 0; j < N; ++j) {
      U128 t = multiply_wide(a.limbs[i], b.limbs[j]);
      t = add(t, U128{0, product[i + j]});
      t = add(t, U128{0, carry});
      product[i + j] = t.lo;
      carry = t.hi;
    }
    product[i + N] = carry;
  }
  return from_wide<N, 2 * N>(a.negative != b.negative, a.exponent + b.exponent, product);
}

// a / divisor for 0 < divisor < 2^32, with one more limb of quotient before truncation.
template <int N>
MultiFloat<N> divide(const MultiFloat<N>& a, std::uint32_t divisor) {
  std::array<std::uint64_t, N + 1> quotient{};
  std::uint64_t remainder = 0;
  for (int i = N; i >= 0; --i) {
    const std::uint64_t limb = i > 0 ? a.limbs[i - 1] : 0;
    std::uint64_t high = (remainder << 32) | (limb >> 32);
    const std::uint64_t q_high = high / divisor;
    remainder = high % divisor;
    std::uint64_t low = (remainder << 32) | (limb & 0xFFFFFFFFu);
    const std::uint64_t q_low = low / divisor;
    remainder = low % divisor;
    quotient[i] = (q_high << 32) | q_low;
  }
  return from_wide<N, N + 1>(a.negative, a.exponent, quotient);
}

// a + b, signs included; the smaller operand is truncated to one limb below the larger.
template <int N>
MultiFloat<N> add(const MultiFloat<N>& a, const MultiFloat<N>& b) {
  if (b.is_zero()) return a;
  if (a.is_zero()) return b;
  const bool a_first = a.exponent >= b.exponent;
  const MultiFloat<N>& big = a_first ? a : b;
  const MultiFloat<N>& small = a_first ? b : a;
  const int gap = big.exponent - small.exponent;
  // Both with one guard limb below, and one limb above for a carry.
  std::array<std::uint64_t, N + 2> x{}, y{};
  for (int i = 0; i < N; ++i) x[i + 1] = big.limbs[i];
  const int limbs = gap / 64, bits = gap % 64;
  // small with a guard limb below (index 0), shifted right by gap
  auto small_limb = [&](int k) -> std::uint64_t {
    return (k >= 1 && k <= N) ? small.limbs[k - 1] : 0;
  };
  for (int i = 0; i < N + 1; ++i) {
    const int source = i + limbs;
    std::uint64_t v = small_limb(source) >> bits;
    if (bits > 0) v |= small_limb(source + 1) << (64 - bits);
    y[i] = v;
  }
  std::array<std::uint64_t, N + 2> r{};
  bool negative = big.negative;
  if (big.negative == small.negative) {
    std::uint64_t carry = 0;
    for (int i = 0; i < N + 2; ++i) {
      const std::uint64_t s = x[i] + y[i];
      const std::uint64_t c1 = s < x[i] ? 1 : 0;
      r[i] = s + carry;
      carry = c1 + (r[i] < s ? 1 : 0);
    }
  } else {
    // |big| >= |small| unless the exponents are equal and small's limbs are larger.
    bool swap = false;
    if (gap == 0) {
      for (int i = N; i >= 0; --i) {
        if (x[i] != y[i]) {
          swap = y[i] > x[i];
          break;
        }
      }
    }
    const auto& p = swap ? y : x;
    const auto& q = swap ? x : y;
    if (swap) negative = !negative;
    std::uint64_t borrow = 0;
    for (int i = 0; i < N + 2; ++i) {
      const std::uint64_t d = p[i] - q[i];
      const std::uint64_t b1 = p[i] < q[i] ? 1 : 0;
      r[i] = d - borrow;
      borrow = b1 + (d < borrow ? 1 : 0);
    }
  }
  // r's top limb holds the carry: the number's top bit weight is 2^(exponent - 1) at
  // limb N, so 2^(exponent + 63) at limb N + 1.
  return from_wide<N, N + 2>(negative, big.exponent + 64, r);
}

template <int N>
MultiFloat<N> negate(MultiFloat<N> a) {
  a.negative = !a.negative;
  return a;
}

}  // namespace multi
}  // namespace numeric
