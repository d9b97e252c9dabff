#pragma once
#include <string>

// The text that print_number writes for value: a blank or "-", at most seven significant
// digits, no 0 before the point, exponent form only beyond seven digits, one blank behind.
std::string number_text(float value);
