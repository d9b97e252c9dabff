// The argument as x = (+/-) m * 2^e with an integer m below 2^24. Its product with 2/pi,
// modulo 4, is an integer quadrant and a fraction f in [-1/2, 1/2], taken exactly from
// the bits of 2/pi that matter (those of weight above 2^(1-e) only add multiples of 4);
// then theta = f * pi/2 and the Taylor series of sine and cosine on |theta| <= pi/4.
//
// Error bound, relative, for N limbs: the reduced fraction keeps 64N + 40 significant
// bits of the exact product (what lies beyond them is below 2^-(64N+15) of f), each of the
// about 3 operations that make theta truncates by less than 2^-(64N-1), and the series
// (terms below 2^-(64N+8) of the sum are dropped; sin(theta) >= 0.9 theta and cos(theta)
// >= 0.7 keep the sums away from cancellation) adds below 64 such units. The total is
// below 2^-(64N-7); the rounding takes 2^-(64N-12), a unit of 2^12 in the last limb. When
// that interval holds a rounding boundary of the extended format, the evaluation is made
// again with twice the limbs.
#include "numeric/extended_trig.h"

#include <cstring>

#include "numeric/constant_bits.h"
#include "numeric/multi_float.h"

namespace numeric {

namespace {

template <int N>
MultiFloat<N> half_pi() {
  std::array<std::uint64_t, N> v{};
  v[N - 1] = (std::uint64_t{1} << 63) | (fraction_bits(half_pi_bits, half_pi_words, 1) >> 1);
  for (int k = 1; k < N; ++k) v[N - 1 - k] = fraction_bits(half_pi_bits, half_pi_words, 64 * k);
  MultiFloat<N> r;
  r.exponent = 1;
  r.limbs = v;
  return r;
}

template <int N>
MultiFloat<N> one() {
  return multi::from_integer<N>(false, 1, 0);
}

struct Decomposed {
  bool negative;
  std::uint32_t m;  // below 2^24
  int e;            // |x| = m * 2^e
};

Decomposed decompose(float x) {
  std::uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t mantissa = bits & 0x7FFFFFu;
  if (biased == 0) return {(bits >> 31) != 0, mantissa, -149};
  return {(bits >> 31) != 0, mantissa | 0x800000u, biased - 150};
}

template <int N>
struct Reduced {
  MultiFloat<N> theta;
  int quadrant = 0;
  bool ok = false;
};

// A window of 64 * L bits of 2/pi, from weight 2^-first on, times m.
template <int L>
std::array<std::uint64_t, L + 1> window_product(int first, std::uint32_t m) {
  std::array<std::uint64_t, L + 1> p{};
  std::uint64_t carry = 0;
  for (int k = 0; k < L; ++k) {
    // limb k (least significant first) holds the bits from weight 2^-(first + 64(L-1-k))
    const std::uint64_t chunk =
        fraction_bits(two_over_pi_bits, two_over_pi_words, first + 64 * (L - 1 - k));
    U128 t = add(multiply_wide(chunk, m), U128{0, carry});
    p[k] = t.lo;
    carry = t.hi;
  }
  p[L] = carry;
  return p;
}

template <int N, int L>
Reduced<N> reduce_with(const Decomposed& x) {
  Reduced<N> r;
  const int first = x.e - 1 > 1 ? x.e - 1 : 1;  // bits above add only multiples of 4
  const int last = first + 64 * L - 1;
  if (last > 32 * two_over_pi_words) return r;
  const int fraction_bits_count = last - x.e;  // bit k of the product weighs 2^(k - this)
  std::array<std::uint64_t, L + 1> p = window_product<L>(first, x.m);
  auto bit = [&](int k) -> int { return static_cast<int>((p[k / 64] >> (k % 64)) & 1u); };
  const int fb = fraction_bits_count;
  int quadrant = bit(fb) + 2 * bit(fb + 1);
  const bool round_up = bit(fb - 1) != 0;
  // Keep the fraction: clear the integer bits.
  for (int k = fb; k < 64 * (L + 1); ++k) p[k / 64] &= ~(std::uint64_t{1} << (k % 64));
  bool negative_fraction = false;
  if (round_up) {
    // 2^fb - fraction, as f = fraction - 1 is negative
    ++quadrant;
    negative_fraction = true;
    std::uint64_t borrow = 0;
    for (int i = 0; i < L + 1; ++i) {
      const std::uint64_t d = 0 - p[i];
      const std::uint64_t b1 = p[i] != 0 ? 1 : 0;
      p[i] = d - borrow;
      borrow = b1 + (d < borrow ? 1 : 0);
    }
    for (int k = fb; k < 64 * (L + 1); ++k) p[k / 64] &= ~(std::uint64_t{1} << (k % 64));
  }
  int top = -1;
  for (int k = fb - 1; k >= 0; --k) {
    if (bit(k)) {
      top = k;
      break;
    }
  }
  if (top + 1 < 64 * N + 40) return r;  // too few bits of f: a longer window is needed
  // The fraction is p * 2^-fb = p * 2^((64(L+1) - fb) - 64(L+1)).
  const MultiFloat<N> f =
      multi::from_wide<N, L + 1>(negative_fraction, 64 * (L + 1) - fb, p);
  r.theta = multi::multiply(f, half_pi<N>());
  r.quadrant = quadrant & 3;
  r.ok = true;
  return r;
}

template <int N>
Reduced<N> reduce(const Decomposed& x) {
  Reduced<N> r;
  if (x.e <= -25 || (x.e == -24 && x.m < 13176795u)) {
    // |x| < pi/4 (13176795 * 2^-24 is the least single above it): no reduction.
    r.theta = multi::from_integer<N>(false, x.m, x.e);
    r.ok = true;
  } else {
    // Windows of 64 * (N + 3) bits and longer; the product keeps 64 + e fewer of them
    // as fraction.
    r = reduce_with<N, N + 3>(x);
    if (!r.ok) r = reduce_with<N, N + 5>(x);
    if (!r.ok) r = reduce_with<N, N + 9>(x);
  }
  if (x.negative) {
    r.theta = multi::negate(r.theta);
    r.quadrant = (4 - r.quadrant) & 3;
  }
  return r;
}

// sum of (-1)^k theta^(2k + start) / (2k + start)!, for start 1 (sine) or 0 (cosine)
template <int N>
MultiFloat<N> series(const MultiFloat<N>& theta, int start) {
  const MultiFloat<N> z = multi::multiply(theta, theta);
  MultiFloat<N> term = start == 1 ? theta : one<N>();
  MultiFloat<N> sum = term;
  if (theta.is_zero()) return sum;
  for (std::uint32_t k = 1;; ++k) {
    const std::uint32_t n = 2 * k + static_cast<std::uint32_t>(start);
    term = multi::divide(multi::multiply(term, z), (n - 1) * n);
    sum = multi::add(sum, k % 2 == 1 ? multi::negate(term) : term);
    if (term.is_zero() || term.exponent < sum.exponent - 64 * N - 8) return sum;
  }
}

// The K-limb integer v * 2^(scale - 64K) rounded to 64 bits, ties to even.
template <int K>
Extended round_integer(bool negative, int scale, const std::array<std::uint64_t, K>& v) {
  int top = -1;
  for (int k = 64 * K - 1; k >= 0; --k) {
    if ((v[k / 64] >> (k % 64)) & 1u) {
      top = k;
      break;
    }
  }
  if (top < 0) return {};  // zero
  auto bit = [&](int k) -> std::uint64_t { return k < 0 ? 0 : (v[k / 64] >> (k % 64)) & 1u; };
  std::uint64_t significand = 0;
  for (int k = top; k > top - 64; --k) significand = (significand << 1) | bit(k);
  const bool guard = bit(top - 64) != 0;
  bool sticky = false;
  for (int k = top - 65; k >= 0 && !sticky; --k) sticky = bit(k) != 0;
  return ext_finite(negative, top + scale - 64 * K, significand,
                    guard && (sticky || (significand & 1)));
}

bool same(const Extended& a, const Extended& b) {
  return a.kind == b.kind && a.negative == b.negative && a.exponent == b.exponent &&
         a.significand == b.significand;
}

// v rounded to the extended format, when every value within 2^12 units of its last limb
// rounds the same.
template <int N>
bool round_decided(const MultiFloat<N>& v, Extended& out) {
  constexpr std::uint64_t margin = 1u << 12;
  std::array<std::uint64_t, N + 1> low{}, high{};
  for (int i = 0; i < N; ++i) low[i] = high[i] = v.limbs[i];
  std::uint64_t borrow = margin, carry = margin;
  for (int i = 0; i < N + 1; ++i) {
    const std::uint64_t l = low[i];
    low[i] = l - borrow;
    borrow = l < borrow ? 1 : 0;
    const std::uint64_t h = high[i] + carry;
    carry = h < carry ? 1 : 0;
    high[i] = h;
  }
  // As N + 1 limbs, the integers weigh 2^(exponent - 64N) a unit: scale = exponent + 64.
  const Extended a = round_integer<N + 1>(v.negative, v.exponent + 64, low);
  const Extended b = round_integer<N + 1>(v.negative, v.exponent + 64, high);
  out = b;
  return same(a, b);
}

template <int N>
bool evaluate(const Decomposed& x, ExtendedSineCosine& out) {
  const Reduced<N> r = reduce<N>(x);
  if (!r.ok) return false;
  MultiFloat<N> s = series<N>(r.theta, 1), c = series<N>(r.theta, 0);
  MultiFloat<N> sine, cosine;
  switch (r.quadrant) {
    case 0: sine = s; cosine = c; break;
    case 1: sine = c; cosine = multi::negate(s); break;
    case 2: sine = multi::negate(s); cosine = multi::negate(c); break;
    default: sine = multi::negate(c); cosine = s; break;
  }
  const bool sine_ok = round_decided(sine, out.sine);
  const bool cosine_ok = round_decided(cosine, out.cosine);
  return sine_ok && cosine_ok;
}

}  // namespace

ExtendedSineCosine ext_sine_cosine(float angle) {
  ExtendedSineCosine out;
  const Extended x = to_extended(angle);
  if (x.kind == Extended::Kind::nan || x.kind == Extended::Kind::infinite) {
    out.sine.kind = out.cosine.kind = Extended::Kind::nan;
    out.sine.negative = out.cosine.negative = true;
    return out;
  }
  if (x.kind == Extended::Kind::zero) {
    out.sine = x;  // sin(-0) is -0
    out.cosine = to_extended(1.0f);
    return out;
  }
  const Decomposed d = decompose(angle);
  if (evaluate<2>(d, out) || evaluate<4>(d, out)) return out;
  evaluate<8>(d, out);  // 2^-500 from a boundary: not known to happen for any single
  return out;
}

}  // namespace numeric
