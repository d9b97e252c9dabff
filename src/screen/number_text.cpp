#include "screen/number_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The value's significant digits, rounded to seven (an eighth digit of 5 or more rounds
// up), trailing zeros dropped, with the exponent of the first digit.
struct Digits {
  std::string digits;
  int first_exponent;  // the value is 0.d1d2... x 10^(first_exponent + 1)
};

Digits seven_digits(float magnitude) {
  // Every float has a finite decimal expansion; 120 digits hold all of it that can
  // matter for rounding at the seventh.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(magnitude));
  std::string digits;
  digits += buffer[0];
  const char* p = buffer + 2;
  while (*p != 'e') digits += *p++;
  int exponent = std::atoi(p + 1);
  bool round_up = digits[7] >= '5';
  digits.resize(7);
  if (round_up) {
    int i = 6;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  return {digits, exponent};
}

}  // namespace

std::string number_text(float value) {
  std::string text(1, value < 0 ? '-' : ' ');
  if (value == 0) return text + "0 ";
  if (std::isnan(value)) return text + "NaN ";
  if (std::isinf(value)) return text + "Inf ";
  Digits d = seven_digits(std::fabs(value));
  int n = static_cast<int>(d.digits.size());
  int e = d.first_exponent - n + 1;  // the value is D x 10^e, D the digits as an integer
  int p = e + n;
  if (std::abs(e) <= 7 && p <= 7) {
    if (p >= n) {
      text += d.digits;
      text.append(p - n, '0');
    } else if (p > 0) {
      text.append(d.digits, 0, p);
      text += '.';
      text.append(d.digits, p);
    } else {
      text += '.';
      text.append(-p, '0');
      text += d.digits;
    }
  } else {
    text += d.digits[0];
    if (n > 1) {
      text += '.';
      text.append(d.digits, 1);
    }
    int shown = p - 1;
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", shown < 0 ? '-' : '+', std::abs(shown));
    text += exponent;
  }
  return text + " ";
}
