// The key queue and the two ways of reading it.
#include "screen/keyboard.h"

#include <array>

#include "screen/port.h"
#include "screen/services.h"

namespace {
constexpr unsigned queue_size = 64;
std::array<Key, queue_size> queue;
unsigned head = 0;  // next key to take
unsigned tail = 0;  // next free place

Key take_key() {
  Key key = queue[head % queue_size];
  ++head;
  return key;
}
}  // namespace

bool push_key(Key key) {
  if (tail - head == queue_size) return false;
  queue[tail % queue_size] = key;
  ++tail;
  return true;
}

bool key_waiting() { return head != tail; }

unsigned key_room() { return queue_size - (tail - head); }

void clear_keys() { head = tail = 0; }

ShortText read_key() {
  while (!key_waiting()) port.wait_for_key();
  char character = static_cast<char>(take_key().code);
  return ShortText(std::string_view(&character, 1));
}

ShortText poll_key() {
  port.poll();
  if (!key_waiting()) return ShortText();
  Key key = take_key();
  ShortText text;
  text.bytes[0] = static_cast<char>(key.code);
  text.bytes[1] = static_cast<char>(key.scan);
  text.length = key.code == 0 ? 2 : 1;
  return text;
}
