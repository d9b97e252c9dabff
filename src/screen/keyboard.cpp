// The key queue and the two ways of reading it.
#include "screen/keyboard.h"

#include "screen/port.h"
#include "screen/services.h"

KeyQueue key_queue;

namespace {
Key take_key() {
  Key key = key_queue.keys[key_queue.head % KeyQueue::size];
  ++key_queue.head;
  return key;
}
}  // namespace

bool push_key(Key key) {
  if (key_room() == 0) return false;
  key_queue.keys[key_queue.tail % KeyQueue::size] = key;
  ++key_queue.tail;
  return true;
}

unsigned key_room() { return KeyQueue::size - (key_queue.tail - key_queue.head); }

bool key_waiting() { return key_in_queue(); }

void clear_keys() { key_queue.head = key_queue.tail = 0; }

ShortText read_key() {
  while (!key_in_queue()) port.wait_for_key();
  char character = static_cast<char>(take_key().code);
  return ShortText(std::string_view(&character, 1));
}

ShortText take_polled_key() {
  Key key = take_key();
  ShortText text;
  text.bytes[0] = static_cast<char>(key.code);
  text.bytes[1] = static_cast<char>(key.scan);
  text.length = key.code == 0 ? 2 : 1;
  return text;
}
