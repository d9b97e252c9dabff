#pragma once
// The first-in, first-out queue of key presses that the backends fill.
#include <array>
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
unsigned key_room();  // how many more keys the queue takes
void clear_keys();

// The queue itself, for the test after every point: inline, since it costs a comparison.
struct KeyQueue {
  static constexpr unsigned size = 64;
  std::array<Key, size> keys{};
  unsigned head = 0;  // next key to take
  unsigned tail = 0;  // next free place
};
extern KeyQueue key_queue;

inline bool key_waiting() { return key_queue.head != key_queue.tail; }
