#include "backends/memory/memory_backend.h"

#include <limits>
#include <utility>

namespace {
std::vector<ScriptedKey> script;
std::size_t next_key = 0;
std::int64_t polls_without_key = 0;
std::int64_t poll_limit = 0;
// The poll count at which the next poll has to look at the script: the next key's own
// count when it is pressed during drawing, else the limit. One comparison per poll.
std::int64_t next_attention = 0;
std::vector<std::uintptr_t> wait_depths;
KeyObserver key_observer = nullptr;
bool pressed_at_wait = false;
PollObserver poll_observer = nullptr;
std::int64_t observed_every = 0;
std::int64_t next_observed_poll = 0;

// The poll count after which the next poll needs more than the count: the last one before
// the next key, the limit, or the next observed poll.
void plan_attention() {
  next_attention = poll_limit;
  if (next_key < script.size() && script[next_key].after_polls != pressed_when_waiting) {
    next_attention = std::min(next_attention, script[next_key].after_polls);
  }
  if (poll_observer) next_attention = std::min(next_attention, next_observed_poll - 1);
}

void plan_next_key() {
  polls_without_key = 0;
  next_observed_poll = observed_every;
  plan_attention();
}

void press_next_key() {
  if (key_observer) key_observer();
  push_key(script[next_key].key);
  ++next_key;
  plan_next_key();
}

void memory_wait_for_key() {
  wait_depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  if (next_key == script.size()) throw ProgramExit{0, exit_reason::keys_used_up};
  pressed_at_wait = true;
  press_next_key();
}

void memory_poll() {
  if (++polls_without_key <= next_attention) return;
  if (poll_observer && polls_without_key == next_observed_poll) {
    poll_observer();
    next_observed_poll += observed_every;
    plan_attention();
  }
  if (next_key < script.size() && script[next_key].after_polls != pressed_when_waiting &&
      polls_without_key > script[next_key].after_polls) {
    pressed_at_wait = false;
    press_next_key();
    return;
  }
  if (polls_without_key > poll_limit) throw ProgramExit{3, exit_reason::poll_limit};
}

int memory_finish(const ProgramExit& exit) { return exit.status; }

}  // namespace

void start_memory_backend(std::vector<ScriptedKey> keys, std::int64_t max_polls) {
  script = std::move(keys);
  next_key = 0;
  poll_limit = max_polls;
  wait_depths.clear();
  clear_keys();
  plan_next_key();
  set_port(Port{memory_wait_for_key, memory_poll, false, memory_finish});
}

const std::vector<std::uintptr_t>& memory_wait_depths() { return wait_depths; }

void observe_pressed_keys(KeyObserver observer) { key_observer = observer; }

bool key_was_awaited() { return pressed_at_wait; }

void observe_polls(std::int64_t every, PollObserver observer) {
  poll_observer = every > 0 ? observer : nullptr;
  observed_every = every;
}
