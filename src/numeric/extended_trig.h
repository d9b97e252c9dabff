#pragma once
// Sine and cosine of a single, correctly rounded to the extended format: the values that
// exact arithmetic gives, rounded to nearest with ties to even. Exact argument reduction
// (all the bits of 2/pi that a single can need) makes them right for every single, from
// the least subnormal to the largest finite value.
#include "numeric/extended.h"

namespace numeric {

struct ExtendedSineCosine {
  Extended sine;
  Extended cosine;
};

ExtendedSineCosine ext_sine_cosine(float angle);

}  // namespace numeric
