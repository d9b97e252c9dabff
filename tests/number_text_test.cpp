// The text of a number: sign or blank, seven significant digits at most, exponent form
// only beyond seven digits, one blank behind. Each expectation below was worked out by
// hand from the exact decimal value of the float (given in the comment where it matters).
#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "screen/number_text.h"

namespace {

struct NumberCase {
  const char* what;
  float value;
  const char* text;
};

// The panel's truncated step: the product in extended precision, floored, divided back.
float truncated_to_thousandths(float value) {
  return static_cast<float>(std::floor(value * 1000.0L) / 1000.0L);
}

const NumberCase number_cases[] = {
    {"zero", 0.0f, " 0 "},
    {"negative zero", -0.0f, " 0 "},
    {"whole number", 14.0f, " 14 "},
    {"trailing zeros of a whole number", 200.0f, " 200 "},
    {"negative with fraction", -1.5f, "-1.5 "},
    {"no zero before the point", 0.5f, " .5 "},
    {"negative below one", -0.5f, "-.5 "},
    // 0.0299999993294477462768554688: 2999999|9 rounds up to 3.
    {"nearest float to 0.03", 0.03f, " .03 "},
    {"truncated step of 0.031", truncated_to_thousandths(0.031f), " .03 "},
    // 0.001000000047497451305389404296875
    {"thousandth", 0.001f, " .001 "},
    // 3.3362500667572021484375: 3336250|0, trailing zero dropped.
    {"revolution after one plus", 3.33625f, " 3.33625 "},
    // 123456.703125
    {"seven digits with a point", 123456.7f, " 123456.7 "},
    // 0.12345670163631439208984375: p = 0, all seven digits behind the point.
    {"seven digits behind the point", 0.1234567f, " .1234567 "},
    // 0.3333333432674407958984375: eighth digit 4 stays.
    {"eighth digit below five", 1.0f / 3.0f, " .3333333 "},
    // 0.666666686534881591796875: eighth digit 8 rounds up.
    {"eighth digit above five", 2.0f / 3.0f, " .6666667 "},
    {"largest fixed whole number", 9999999.0f, " 9999999 "},
    {"seven places with zeros", 1234000.0f, " 1234000 "},
    {"ten million", 1e7f, " 1E+07 "},
    {"9999999.5, stored as ten million", 9999999.5f, " 1E+07 "},
    {"beyond seven digits with zeros", 12340000.0f, " 1.234E+07 "},
    // Exact integers: the eighth digit 5 rounds up, never to even.
    {"half at the eighth digit, odd seventh", 12345675.0f, " 1.234568E+07 "},
    {"half at the eighth digit, even seventh", 12345665.0f, " 1.234567E+07 "},
    {"negative half at the eighth digit", -12345675.0f, "-1.234568E+07 "},
    {"two to the twenty-fourth", 16777216.0f, " 1.677722E+07 "},
    // 100000002004087734272
    {"large power of ten", 1e20f, " 1E+20 "},
    // 340282346638528859811704183484516925440
    {"largest float", std::numeric_limits<float>::max(), " 3.402823E+38 "},
    // 1.0000000116860974e-7: e = -7 still fits the fixed form.
    {"ten to the minus seven", 1e-7f, " .0000001 "},
    // 1.19999995717989805e-7: 1199999|9 rounds up to 12, e = -8.
    {"twelve to the minus eight", 1.2e-7f, " 1.2E-07 "},
    // 1.50000005305628292e-7
    {"fifteen to the minus eight", 1.5e-7f, " 1.5E-07 "},
    // 0.000001200000042445026: e = -7, fixed.
    {"twelve to the minus seven", 1.2e-6f, " .0000012 "},
    // 0.0123456697911024093627929688: 1234566|9 rounds to 1234567, e = -8.
    {"seven digits below a tenth", 0.01234567f, " 1.234567E-02 "},
    // The rounding carries out of the seventh digit into a new first digit:
    // 0.0000999999974737875163555145263671875: 9999999|7.
    {"carry into a new digit, fixed form", 1e-4f, " .0001 "},
    // 0.00999999977648258209228515625: 9999999|7.
    {"carry into a new digit below a tenth", 0.01f, " .01 "},
    // 9.99999997475242707878351211547851562e-7
    {"carry at ten to the minus six", 1e-6f, " .000001 "},
    // 9.99999993922529029077850282192230224609375e-9: 9999999|9, exponent -8.
    {"carry into a new digit, exponent form", 1e-8f, " 1E-08 "},
    {"negative carry", -1e-4f, "-.0001 "},
    // 1.40129846432481707e-45: 1401298|4.
    {"smallest denormal", std::numeric_limits<float>::denorm_min(), " 1.401298E-45 "},
};

void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.what; }

class NumberText : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberText, FollowsTheSevenDigitRule) {
  const NumberCase& c = GetParam();
  EXPECT_EQ(number_text(c.value), c.text) << c.what << ": " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Cases, NumberText, ::testing::ValuesIn(number_cases));

}  // namespace
