#pragma once
// The key queue that the faces fill (face.h) and the program reads (read_key, poll_key),
// and the count of polls before the face is next called.
#include <array>

#include "screen/face.h"
#include "screen/short_text.h"

struct KeyQueue {
  static constexpr unsigned size = 64;
  std::array<Key, size> keys{};
  unsigned head = 0;  // next key to take
  unsigned tail = 0;  // next free place
};
extern KeyQueue key_queue;

// The polls left before the next look at the face and the key queue: the face's answer,
// or 1 while a key waits in the queue. The poll after every point counts it down.
extern int polls_left;

// The look once polls_left has run out: the face called, a waiting key taken.
ShortText poll_face();
