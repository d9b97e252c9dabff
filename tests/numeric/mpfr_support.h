#pragma once
// Conversions between the program's extended type and MPFR; the numbers the numeric tests
// draw their arguments from (drawn_cases.h).
#include <gtest/gtest.h>
#include <mpfr.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "drawn_cases.h"
#include "numeric/extended.h"

namespace mpfr_check {

// Fewer arguments under the sanitizers, which make every operation many times slower.
inline long scaled(long count) { return std::getenv("VORELINT_SANITIZED") ? count / 5 : count; }

inline void to_mpfr(mpfr_ptr out, const numeric::Extended& e) {
  using Kind = numeric::Extended::Kind;
  switch (e.kind) {
    case Kind::nan: mpfr_set_nan(out); return;
    case Kind::infinite: mpfr_set_inf(out, e.negative ? -1 : 1); return;
    case Kind::zero: mpfr_set_zero(out, e.negative ? -1 : 1); return;
    case Kind::finite:
      mpfr_set_uj_2exp(out, e.significand, e.exponent - 63, MPFR_RNDN);  // exact at 64 bits
      if (e.negative) mpfr_neg(out, out, MPFR_RNDN);
      return;
  }
}

// The same value, zero signs and NaN included.
inline ::testing::AssertionResult same(const numeric::Extended& got, mpfr_srcptr want) {
  mpfr_t g;
  mpfr_init2(g, 64);
  to_mpfr(g, got);
  const bool equal = (mpfr_nan_p(g) && mpfr_nan_p(want)) ||
                     (!mpfr_nan_p(g) && !mpfr_nan_p(want) && mpfr_equal_p(g, want) &&
                      mpfr_signbit(g) == mpfr_signbit(want));
  ::testing::AssertionResult result = equal ? ::testing::AssertionSuccess()
                                            : ::testing::AssertionFailure();
  if (!equal) {
    char* a = nullptr;
    char* b = nullptr;
    mpfr_asprintf(&a, "%.25Rg", g);
    mpfr_asprintf(&b, "%.25Rg", want);
    result << "got " << a << ", MPFR " << b;
    mpfr_free_str(a);
    mpfr_free_str(b);
  }
  mpfr_clear(g);
  return result;
}

}  // namespace mpfr_check
