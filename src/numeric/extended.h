#pragma once
// The extended format of the point arithmetic: a 64-bit significand with an explicit
// leading bit, as the 80-bit format of the x87 has it, and every operation rounded to it
// to nearest with ties to even. Built from integers, so every machine gets the same bits.
//
// The exponent is an int32 without the 80-bit format's 15-bit limits. The point formulas
// start from singles and make at most a few products of them, so their values stay far
// inside that range (between 2^-600 and 2^600) where the two formats agree; no value of
// the format is subnormal.
#include <cstdint>

namespace numeric {

struct Extended {
  enum class Kind : std::uint8_t { zero, finite, infinite, nan };
  Kind kind = Kind::zero;
  bool negative = false;
  std::int32_t exponent = 0;      // a finite value is significand * 2^(exponent - 63)
  std::uint64_t significand = 0;  // top bit set when finite
};

// The finite value significand * 2^(exponent - 63), the significand's top bit set; where
// round_up, one unit of its last place more, a carry out of the significand going into the
// exponent (2^64 * 2^(exponent - 63) is 2^63 * 2^(exponent + 1 - 63)).
inline Extended ext_finite(bool negative, std::int32_t exponent, std::uint64_t significand,
                           bool round_up = false) {
  if (round_up && ++significand == 0) {
    significand = std::uint64_t{1} << 63;
    ++exponent;
  }
  Extended e;
  e.kind = Extended::Kind::finite;
  e.negative = negative;
  e.exponent = exponent;
  e.significand = significand;
  return e;
}

Extended to_extended(float value);   // exact
Extended to_extended(double value);  // exact
// Rounded to nearest, ties to even, with the single format's subnormals and overflow to
// infinity. Every NaN gives the one that x86 processors make for an invalid operation
// (sign bit set, quiet), so that no machine prints another.
float to_single(const Extended& value);
double to_double(const Extended& value);  // rounded the same way

Extended ext_negate(Extended value);
Extended ext_add(const Extended& a, const Extended& b);
Extended ext_subtract(const Extended& a, const Extended& b);
Extended ext_multiply(const Extended& a, const Extended& b);
Extended ext_divide(const Extended& a, const Extended& b);
Extended ext_sqrt(const Extended& value);

// The single NaN every path of the program produces.
float canonical_nan();

}  // namespace numeric
