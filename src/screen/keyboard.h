#pragma once
// The first-in, first-out queue of key presses that the backends fill.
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

// False when full: the key is not queued. A backend that can hold keys back asks for room
// first, so that nothing typed is lost.
bool push_key(Key key);
bool key_waiting();
unsigned key_room();  // how many more keys the queue takes
void clear_keys();
