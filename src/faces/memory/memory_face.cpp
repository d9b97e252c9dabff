#include "faces/memory/memory_face.h"

#include <algorithm>
#include <climits>
#include <limits>
#include <utility>

#include "screen/key_player.h"

namespace {

struct ScriptedKeyboard {
  KeyPlayer script;
  std::int64_t polls_without_key = 0;
  std::int64_t poll_limit = 0;
  // The poll count after which the next poll needs more than the count: the last one
  // before the next key, the limit, or the poll before the next observed one.
  std::int64_t next_attention = 0;
  std::vector<std::uintptr_t> wait_depths;
  bool pressed_at_wait = false;
  std::int64_t next_observed_poll = 0;
  // The observers, which stay set across runs.
  KeyObserver key_observer = nullptr;
  PollObserver poll_observer = nullptr;
  std::int64_t observed_every = 0;
  // The polls before the last key, and the scheduled observer with its next poll, both
  // numbered over the whole run.
  std::int64_t polls_before_key = 0;
  PollSchedule schedule = nullptr;
  std::int64_t scheduled_poll = 0;
};

ScriptedKeyboard keyboard;

void plan_attention() {
  ScriptedKeyboard& k = keyboard;
  k.next_attention = k.poll_limit;
  const std::int64_t due = next_due(k.script);
  if (due != pressed_when_waiting) k.next_attention = std::min(k.next_attention, due);
  if (k.poll_observer) k.next_attention = std::min(k.next_attention, k.next_observed_poll - 1);
  if (k.schedule) k.next_attention = std::min(k.next_attention, k.scheduled_poll - k.polls_before_key - 1);
}

void plan_next_key() {
  keyboard.polls_before_key += keyboard.polls_without_key;
  keyboard.polls_without_key = 0;
  keyboard.next_observed_poll = keyboard.observed_every;
  plan_attention();
}

void press_scripted_key() {
  if (keyboard.key_observer) keyboard.key_observer();
  push_key(press_next_key(keyboard.script));
  plan_next_key();
}

// The polls until the one that needs attention: the poll after next_attention.
int polls_to_attention() {
  const std::int64_t polls = keyboard.next_attention - keyboard.polls_without_key;
  return static_cast<int>(std::min<std::int64_t>(polls, INT_MAX - 1) + 1);
}

int memory_wait_for_key() {
  keyboard.wait_depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  keyboard.polls_without_key += polls_not_yet_told();
  if (play_at_wait(keyboard.script) == KeyPlay::end) throw ProgramExit{0, exit_reason::keys_used_up};
  keyboard.pressed_at_wait = true;
  press_scripted_key();
  return polls_to_attention();
}

// The poll that needs attention: an observed one, a key's, the script's end, or the one
// past the limit.
void attend(ScriptedKeyboard& k) {
  if (k.schedule && k.polls_before_key + k.polls_without_key == k.scheduled_poll) {
    const std::int64_t next = k.schedule(k.scheduled_poll);
    if (next > k.scheduled_poll) k.scheduled_poll = next;
    else k.schedule = nullptr;
    plan_attention();
  }
  if (k.poll_observer && k.polls_without_key == k.next_observed_poll) {
    k.poll_observer();
    k.next_observed_poll += k.observed_every;
    plan_attention();
  }
  switch (play_at_poll(k.script, k.polls_without_key)) {
    case KeyPlay::press:
      k.pressed_at_wait = false;
      press_scripted_key();
      return;
    case KeyPlay::end: throw ProgramExit{0, exit_reason::script_end};
    case KeyPlay::nothing: break;
  }
  if (k.polls_without_key > k.poll_limit) throw ProgramExit{3, exit_reason::poll_limit};
}

int memory_poll(int polls) {
  keyboard.polls_without_key += polls;
  if (keyboard.polls_without_key > keyboard.next_attention) attend(keyboard);
  return polls_to_attention();
}

int memory_finish(const ProgramExit& exit) { return exit.status; }

}  // namespace

void start_memory_face(std::vector<ScriptedKey> keys, std::int64_t max_polls,
                          std::int64_t end_after) {
  keyboard.script = KeyPlayer{std::move(keys), 0, end_after};
  keyboard.poll_limit = max_polls;
  keyboard.wait_depths.clear();
  keyboard.polls_before_key = 0;
  keyboard.polls_without_key = 0;
  clear_keys();
  plan_next_key();
  set_face(Face{memory_wait_for_key, memory_poll, false, memory_finish});
}

const std::vector<std::uintptr_t>& memory_wait_depths() { return keyboard.wait_depths; }

void observe_pressed_keys(KeyObserver observer) { keyboard.key_observer = observer; }

bool key_was_awaited() { return keyboard.pressed_at_wait; }

void observe_polls(std::int64_t every, PollObserver observer) {
  keyboard.poll_observer = every > 0 ? observer : nullptr;
  keyboard.observed_every = every;
}

void schedule_polls(std::int64_t first, PollSchedule observer) {
  keyboard.schedule = first > 0 ? observer : nullptr;
  keyboard.scheduled_poll = first;
}

std::int64_t memory_polls() { return keyboard.polls_before_key + keyboard.polls_without_key; }
