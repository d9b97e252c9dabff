#pragma once
// The colour values of the two colour modes, exact to the rule (each operation rounded to
// the extended format, the result to single) in one or two double or single operations.
#include <cstdint>

namespace numeric {

// next_random * 14 + 1 for the random value seed / 2^24: (14 seed + 2^24) / 2^24, a whole
// numerator below 2^28 rounded once to single, and an exact division by 2^24.
inline float random_colour(std::uint32_t seed) {
  return static_cast<float>(static_cast<std::int32_t>(seed * 14u + 16777216u)) * 0x1p-24f;
}

// 15 - count / 10000 for a whole count below 2^25 is (150000 - count) / 10000, with an
// exact numerator; such a quotient lies 2^-38 of itself or more from every midpoint
// between singles (or on one), which neither this one rounding in double nor the two of
// the extended form can reach: the same single.
inline float fading_colour(float count) {
  return static_cast<float>((150000.0 - count) / 10000.0);
}

}  // namespace numeric
