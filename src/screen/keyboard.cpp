// The key queue and the two ways of reading it, the count of polls between two calls of
// the face, and the keys typed at the start.
#include "screen/keyboard.h"

#include <algorithm>
#include <array>
#include <utility>

#include "screen/key_log.h"
#include "screen/key_player.h"
#include "screen/key_script.h"
#include "screen/current_face.h"
#include "screen/services.h"

int polls_left = 1;

namespace {

struct KeyQueue {
  static constexpr unsigned size = 64;
  std::array<Key, size> keys{};
  unsigned head = 0;  // next key to take
  unsigned tail = 0;  // next free place
};
KeyQueue key_queue;

// What polls_left was set to at the last call of the face, less the polls that passed
// without it: the polls to tell the face of at its next call.
int polls_since_face = 1;

// Whether the face is being called from a poll: a screenshot taken then has to say how
// far the drawing went since the last key.
bool face_called_in_poll = false;

// The polls since the key last taken, as far as the face has been told of them: a key
// taken by a read starts it below 0 by the polls of the budget that came before it.
std::int64_t polls_since_key = 0;

// The polls of the run up to the last call of the face.
std::int64_t polls_told = 0;

// The keys given at the start, and the keys a person typed while they are typed.
struct StartKeys {
  KeyPlayer player;
  bool typing = false;
  std::vector<Key> held;
};
StartKeys start_keys;
constexpr std::size_t most_held = KeyQueue::size - 1;
// Whether the face shows that the keys typed meanwhile wait (face.h).
bool hold_behind_script = true;

bool holding() { return start_keys.typing && hold_behind_script; }

// The keys of the next run, where the face ended this one to start again from them.
KeyScript next_start;

void allow_polls(int polls) { polls_left = polls_since_face = std::max(polls, 1); }

// The polls passed since the last call of the face, which it hears of at the next.
int polls_not_told() { return polls_since_face - polls_left; }

// The next call of the face comes no later than `polls` polls from now; at least 1.
void call_face_within(std::int64_t polls) {
  if (polls >= polls_left) return;
  polls_since_face -= polls_left - static_cast<int>(polls);
  polls_left = static_cast<int>(polls);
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
  log_key(ScriptedKey{key, after_polls});
  polls_since_key = -polls_not_told();
  // A key waits: the next poll takes it, and the face still hears of every poll.
  if (key_waiting()) call_face_within(1);
  return key;
}

// The keys given at the start are typed: the keys held meanwhile follow them.
void end_start_keys() {
  StartKeys& s = start_keys;
  s.typing = false;
  for (Key key : s.held) queue_key(key);
  s.held.clear();
  s.player = KeyPlayer{};
}

void play_start_key(KeyPlay play) {
  if (play == KeyPlay::end) {
    end_start_keys();
  } else if (play == KeyPlay::press) {
    queue_key(press_next_key(start_keys.player));
    if (played_out(start_keys.player)) end_start_keys();
  }
}

// While the keys are typed, the face is called at the poll of the next one.
void call_face_at_next_start_key() {
  if (!start_keys.typing) return;
  const std::int64_t due = next_due(start_keys.player);
  if (due == pressed_when_waiting) return;
  call_face_within(std::max<std::int64_t>(due + 1 - (polls_since_key + polls_not_told()), 1));
}

// Nothing counted, logged or typed yet.
void begin_keyboard_run() {
  allow_polls(1);
  face_called_in_poll = false;
  polls_since_key = 0;
  polls_told = 0;
  clear_key_log();
  start_keys = StartKeys{};
}

}  // namespace

void set_face(const Face& face) {
  current_face = face;
  begin_keyboard_run();  // a new face is a new run
  hold_behind_script = true;
}

int polls_not_yet_told() { return polls_not_told(); }

bool push_key(Key key) {
  if (key_room() == 0) return false;
  if (holding()) {
    start_keys.held.push_back(key);
    return true;
  }
  return queue_key(key);
}

unsigned key_room() {
  if (holding()) return static_cast<unsigned>(most_held - start_keys.held.size());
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
      play_start_key(play_at_wait(start_keys.player));
      continue;
    }
    // Counted once the call is back: one that ends the run leaves them untold.
    const int untold = polls_not_told();
    allow_polls(current_face.wait_for_key());
    polls_told += untold;
  }
  char character = static_cast<char>(take_key(pressed_when_waiting).code);
  call_face_at_next_start_key();
  return ShortText(std::string_view(&character, 1));
}

ShortText poll_face() {
  const int polls = polls_since_face;
  polls_since_key += polls;
  face_called_in_poll = true;
  allow_polls(current_face.poll(polls));
  face_called_in_poll = false;
  polls_told += polls;
  if (start_keys.typing) play_start_key(play_at_poll(start_keys.player, polls_since_key));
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
  start_keys.player = KeyPlayer{std::move(keys), 0, end_after};
  start_keys.typing = !played_out(start_keys.player);
  call_face_at_next_start_key();
}

bool start_keys_typed() { return !start_keys.typing; }

void drop_start_keys() {
  if (start_keys.typing) end_start_keys();
}

void hold_keys_behind_script(bool hold) { hold_behind_script = hold; }

std::optional<std::string> screen_key_script() {
  return logged_keys(face_called_in_poll ? polls_since_key - 1 : pressed_when_waiting);
}

std::int64_t polls_so_far() { return polls_told + polls_not_told(); }

void start_again(std::string_view script) {
  next_start = parse_key_script(script);
  if (!next_start.error.empty()) next_start = KeyScript{};
  throw ProgramExit{0, exit_reason::start_again};
}

std::string key_script_error(std::string_view script) { return parse_key_script(script).error; }

void begin_run_again() {
  key_queue.head = key_queue.tail = 0;
  begin_keyboard_run();
  KeyScript keys = std::exchange(next_start, KeyScript{});
  type_at_start(std::move(keys.keys), keys.end_after);
}
