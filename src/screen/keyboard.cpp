// The key queue and the two ways of reading it.
#include "screen/keyboard.h"

#include <algorithm>

#include "screen/port.h"
#include "screen/services.h"

KeyQueue key_queue;
int polls_left = 1;

namespace {

// What polls_left was set to at the last call of the face, less the polls that passed
// without it: the polls to tell the face of at its next call.
int polls_since_face = 1;

void polls_given(int polls) { polls_left = polls_since_face = std::max(polls, 1); }

// A key waits: the next poll takes it, and the face still hears of every poll.
void look_at_next_poll() {
  polls_since_face -= polls_left - 1;
  polls_left = 1;
}

Key take_key() {
  Key key = key_queue.keys[key_queue.head % KeyQueue::size];
  ++key_queue.head;
  if (key_waiting()) look_at_next_poll();
  return key;
}

}  // namespace

void set_port(const Port& face_port) {
  port = face_port;
  polls_given(1);
}

bool push_key(Key key) {
  if (key_room() == 0) return false;
  key_queue.keys[key_queue.tail % KeyQueue::size] = key;
  ++key_queue.tail;
  return true;
}

unsigned key_room() { return KeyQueue::size - (key_queue.tail - key_queue.head); }

bool key_waiting() { return key_queue.head != key_queue.tail; }

void clear_keys() { key_queue.head = key_queue.tail = 0; }

ShortText read_key() {
  while (!key_waiting()) polls_given(port.wait_for_key());
  char character = static_cast<char>(take_key().code);
  return ShortText(std::string_view(&character, 1));
}

ShortText poll_face() {
  polls_given(port.poll(polls_since_face));
  if (!key_waiting()) return ShortText();
  Key key = take_key();
  ShortText text;
  text.bytes[0] = static_cast<char>(key.code);
  text.bytes[1] = static_cast<char>(key.scan);
  text.length = key.code == 0 ? 2 : 1;
  return text;
}
