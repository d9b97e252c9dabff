#pragma once
// The key queue that the faces fill (face.h) and the program reads (read_key, poll_key).
#include <array>

#include "screen/face.h"

// The queue itself, for the test after every point: inline, since it costs a comparison.
struct KeyQueue {
  static constexpr unsigned size = 64;
  std::array<Key, size> keys{};
  unsigned head = 0;  // next key to take
  unsigned tail = 0;  // next free place
};
extern KeyQueue key_queue;

inline bool key_in_queue() { return key_queue.head != key_queue.tail; }
