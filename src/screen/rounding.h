#pragma once
// Conversion of the program's single-precision values to the integers that the screen
// services need: nearest whole number, halves to even (2.5 gives 2, 13.5 gives 14).
#include <cmath>
#if defined(__SSE__)
#include <immintrin.h>
#endif

// True when v is finite and its nearest integer can lie within [lo, hi]; only then may
// round_half_even be applied (the caller still checks the rounded result).
inline bool may_round_into(float v, int lo, int hi) {
  return v > static_cast<float>(lo) - 1.0f && v < static_cast<float>(hi) + 1.0f;
}

inline int round_half_even(float v) {
#if defined(__SSE__)
  // cvtss2si rounds by the MXCSR mode, which is round-to-nearest-even unless changed.
  return _mm_cvtss_si32(_mm_set_ss(v));
#else
  return static_cast<int>(std::nearbyint(v));
#endif
}
