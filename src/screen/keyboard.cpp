// The key queue and the two ways of reading it; the log of the keys taken, and the keys
// typed at the start.
#include "screen/keyboard.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "screen/key_log.h"
#include "screen/port.h"
#include "screen/services.h"

KeyQueue key_queue;
int polls_left = 1;

namespace {

// What polls_left was set to at the last call of the face, less the polls that passed
// without it: the polls to tell the face of at its next call.
int polls_since_face = 1;

// Where the program stands as the face is called: a screenshot taken in a poll has to
// say how far the drawing went since the last key.
enum class Standing { running, polling, waiting };
Standing standing = Standing::running;

// The polls since the key last taken, as far as the face has been told of them: a key
// taken by a read starts it below 0 by the polls of the budget that came before it.
std::int64_t polls_since_key = 0;

struct KeyLog {
  std::string script;
  bool full = false;
};
KeyLog key_log;

// The keys given at the start, and the keys a person typed while they are typed.
struct StartKeys {
  std::vector<ScriptedKey> keys;
  std::size_t next = 0;
  std::int64_t end_after = pressed_when_waiting;
  bool typing = false;
  std::vector<Key> held;
};
StartKeys start_keys;
constexpr std::size_t most_held = KeyQueue::size - 1;

void polls_given(int polls) { polls_left = polls_since_face = std::max(polls, 1); }

// The polls passed since the last call of the face, which it hears of at the next.
int polls_untold() { return polls_since_face - polls_left; }

// The next call of the face comes no later than `polls` polls from now; at least 1.
void call_face_within(std::int64_t polls) {
  if (polls >= polls_left) return;
  polls_since_face -= polls_left - static_cast<int>(polls);
  polls_left = static_cast<int>(polls);
}

// A key waits: the next poll takes it, and the face still hears of every poll.
void look_at_next_poll() { call_face_within(1); }

void log_key(Key key, std::int64_t after_polls) {
  if (key_log.full) return;
  std::string text;
  append_scripted_key(text, ScriptedKey{key, after_polls});
  if (key_log.script.size() + text.size() > key_log_room) {
    key_log.full = true;
    return;
  }
  key_log.script += text;
}

bool queue_key(Key key) {
  if (KeyQueue::size - (key_queue.tail - key_queue.head) == 0) return false;
  key_queue.keys[key_queue.tail % KeyQueue::size] = key;
  ++key_queue.tail;
  return true;
}

Key take_key(std::int64_t after_polls) {
  Key key = key_queue.keys[key_queue.head % KeyQueue::size];
  ++key_queue.head;
  log_key(key, after_polls);
  polls_since_key = -polls_untold();
  if (key_waiting()) look_at_next_poll();
  return key;
}

// The keys given at the start are typed: the keys held meanwhile follow them.
void end_start_keys() {
  StartKeys& s = start_keys;
  s.typing = false;
  for (Key key : s.held) queue_key(key);
  s.held.clear();
  s.keys.clear();
}

bool start_key_due_at_poll() {
  const StartKeys& s = start_keys;
  return s.next < s.keys.size() && s.keys[s.next].after_polls != pressed_when_waiting &&
         polls_since_key > s.keys[s.next].after_polls;
}

void press_start_key() {
  StartKeys& s = start_keys;
  queue_key(s.keys[s.next].key);
  if (++s.next == s.keys.size() && s.end_after == pressed_when_waiting) end_start_keys();
}

// At a poll: the key due now, or the end of the script at its last poll.
void type_at_poll() {
  StartKeys& s = start_keys;
  if (start_key_due_at_poll()) {
    press_start_key();
  } else if (s.next == s.keys.size() && s.end_after != pressed_when_waiting &&
             polls_since_key > s.end_after) {
    end_start_keys();
  }
}

// At a wait: the next key at once, whatever its poll; or the end of a script that ends
// with polls of its own, which a wait cuts short.
void type_at_wait() {
  if (start_keys.next < start_keys.keys.size()) {
    press_start_key();
  } else {
    end_start_keys();
  }
}

// While the keys are typed, the face is called at the poll of the next one.
void call_face_at_next_start_key() {
  const StartKeys& s = start_keys;
  if (!s.typing) return;
  std::int64_t due = s.end_after;
  if (s.next < s.keys.size()) due = s.keys[s.next].after_polls;
  if (due == pressed_when_waiting) return;
  call_face_within(std::max<std::int64_t>(due + 1 - (polls_since_key + polls_untold()), 1));
}

}  // namespace

void set_port(const Port& face_port) {
  port = face_port;
  polls_given(1);
  // A new port is a new run.
  standing = Standing::running;
  polls_since_key = 0;
  key_log = KeyLog{};
  start_keys = StartKeys{};
}

int polls_not_yet_told() { return polls_untold(); }

bool push_key(Key key) {
  if (key_room() == 0) return false;
  if (start_keys.typing) {
    start_keys.held.push_back(key);
    return true;
  }
  return queue_key(key);
}

unsigned key_room() {
  if (start_keys.typing) return static_cast<unsigned>(most_held - start_keys.held.size());
  return KeyQueue::size - (key_queue.tail - key_queue.head);
}

bool key_waiting() { return key_queue.head != key_queue.tail; }

void clear_keys() {
  key_queue.head = key_queue.tail = 0;
  start_keys.held.clear();
}

ShortText read_key() {
  while (!key_waiting()) {
    if (start_keys.typing) {
      type_at_wait();
      continue;
    }
    standing = Standing::waiting;
    polls_given(port.wait_for_key());
    standing = Standing::running;
  }
  char character = static_cast<char>(take_key(pressed_when_waiting).code);
  call_face_at_next_start_key();
  return ShortText(std::string_view(&character, 1));
}

ShortText poll_face() {
  polls_since_key += polls_since_face;
  standing = Standing::polling;
  polls_given(port.poll(polls_since_face));
  standing = Standing::running;
  if (start_keys.typing) type_at_poll();
  if (!key_waiting()) {
    call_face_at_next_start_key();
    return ShortText();
  }
  Key key = take_key(polls_since_key - 1);
  call_face_at_next_start_key();
  ShortText text;
  text.bytes[0] = static_cast<char>(key.code);
  text.bytes[1] = static_cast<char>(key.scan);
  text.length = key.code == 0 ? 2 : 1;
  return text;
}

void type_at_start(std::vector<ScriptedKey> keys, std::int64_t end_after) {
  start_keys = StartKeys{};
  start_keys.keys = std::move(keys);
  start_keys.end_after = end_after;
  start_keys.typing = !start_keys.keys.empty() || end_after != pressed_when_waiting;
  call_face_at_next_start_key();
}

bool start_keys_typed() { return !start_keys.typing; }

std::optional<std::string> screen_key_script() {
  if (key_log.full) return std::nullopt;
  if (standing != Standing::polling) return key_log.script;
  return key_log.script + "<after " + std::to_string(polls_since_key - 1) + ">";
}

bool key_log_full() { return key_log.full; }
