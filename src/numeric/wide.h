#pragma once
// Unsigned 128-bit integers from two 64-bit halves, for the exact significand arithmetic
// of the extended format. Written out with 32-bit pieces so that every compiler (and
// WebAssembly) gives the same results without a native 128-bit type.
#include <bit>
#include <cstdint>

namespace numeric {

struct U128 {
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

// The full product of two 64-bit integers.
inline U128 multiply_wide(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32;
  const std::uint64_t b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
  const std::uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
  const std::uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

inline U128 add(U128 a, U128 b) {
  U128 sum{a.hi + b.hi, a.lo + b.lo};
  if (sum.lo < a.lo) ++sum.hi;
  return sum;
}

inline U128 subtract(U128 a, U128 b) {
  U128 difference{a.hi - b.hi, a.lo - b.lo};
  if (a.lo < b.lo) --difference.hi;
  return difference;
}

inline bool less(U128 a, U128 b) { return a.hi < b.hi || (a.hi == b.hi && a.lo < b.lo); }
inline bool is_zero(U128 a) { return (a.hi | a.lo) == 0; }

inline U128 shift_left(U128 a, int bits) {
  if (bits == 0) return a;
  if (bits >= 128) return {};
  if (bits >= 64) return {a.lo << (bits - 64), 0};
  return {(a.hi << bits) | (a.lo >> (64 - bits)), a.lo << bits};
}

inline U128 shift_right(U128 a, int bits) {
  if (bits == 0) return a;
  if (bits >= 128) return {};
  if (bits >= 64) return {0, a.hi >> (bits - 64)};
  return {a.hi >> bits, (a.lo >> bits) | (a.hi << (64 - bits))};
}

// Shifted right, with every bit shifted out ORed into the lowest bit ("jamming"): the
// result still tells whether anything non-zero lay below it.
inline U128 shift_right_jam(U128 a, int bits) {
  if (bits == 0) return a;
  U128 kept = shift_right(a, bits);
  const bool lost = bits >= 128 ? !is_zero(a) : !is_zero(subtract(a, shift_left(kept, bits)));
  kept.lo |= lost ? 1u : 0u;
  return kept;
}

inline int leading_zeros(std::uint64_t v) { return std::countl_zero(v); }

inline int leading_zeros(U128 a) { return a.hi != 0 ? leading_zeros(a.hi) : 64 + leading_zeros(a.lo); }

}  // namespace numeric
