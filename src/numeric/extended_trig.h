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

// How many limbs of 64 bits the last evaluation needed (2, 4 or 8), for the tests.
int last_trig_limbs();

}  // namespace numeric
