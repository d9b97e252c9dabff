#include "backends/memory/memory_backend.h"

#include <limits>
#include <utility>

#include "screen/port.h"
#include "screen/program_exit.h"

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

void plan_next_key() {
  polls_without_key = 0;
  next_attention = poll_limit;
  if (next_key < script.size() && script[next_key].after_polls != pressed_when_waiting) {
    next_attention = std::min(next_attention, script[next_key].after_polls);
  }
}

void press_next_key() {
  if (key_observer) key_observer();
  push_key(script[next_key].key);
  ++next_key;
  plan_next_key();
}

void memory_wait_for_key() {
  wait_depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  if (next_key == script.size()) throw ProgramExit{0, ExitReason::keys_used_up};
  press_next_key();
}

void memory_poll() {
  if (++polls_without_key <= next_attention) return;
  if (next_key < script.size() && script[next_key].after_polls != pressed_when_waiting &&
      polls_without_key > script[next_key].after_polls) {
    press_next_key();
    return;
  }
  if (polls_without_key > poll_limit) throw ProgramExit{3, ExitReason::poll_limit};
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
  port = Port{memory_wait_for_key, memory_poll, false, memory_finish};
}

const std::vector<std::uintptr_t>& memory_wait_depths() { return wait_depths; }

void observe_pressed_keys(KeyObserver observer) { key_observer = observer; }
