#pragma once
// The PC keyboard as the program reads it: a key gives its character, or code 0 and the
// PC scan code when it has none. Every face maps its own keys onto these.
#include <cstdint>

struct Key {
  std::uint8_t code = 0;  // the character; 0 for a key without one
  std::uint8_t scan = 0;  // the PC scan code of a key without a character
};

// Scan codes of the keys without a character.
namespace scan_code {
constexpr std::uint8_t up = 72, down = 80, left = 75, right = 77, home = 71, end = 79,
                       page_up = 73, page_down = 81, insert = 82, del = 83, f1 = 59;
}
