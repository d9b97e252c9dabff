#include "files/temporaries.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>

#include "files/ending_signals.h"

namespace {

// remove_temporaries may run in a signal handler at any moment: a slot is filled before
// it is marked used, and freed only once its file has taken its real name.
constexpr int slot_count = 16;
enum SlotState : int { free_slot, filling, used };
std::atomic<int> slot_states[slot_count];
char slot_names[slot_count][PATH_MAX];

void on_ending_signal(int number) {
  remove_temporaries();
  raise(number);  // its own action again (SA_RESETHAND), once this handler returns
}

}  // namespace

int remember_temporary(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < slot_count; ++slot) {
    int expected = free_slot;
    if (!slot_states[slot].compare_exchange_strong(expected, filling)) continue;
    std::memcpy(slot_names[slot], name.c_str(), name.size() + 1);
    slot_states[slot] = used;
    return slot;
  }
  return -1;
}

void forget_temporary(int& slot) {
  if (slot >= 0) slot_states[slot] = free_slot;
  slot = -1;
}

void remove_temporaries() {
  for (int slot = 0; slot < slot_count; ++slot) {
    if (slot_states[slot] == used) unlink(slot_names[slot]);
  }
}

void remove_temporaries_on_signals() {
  for (int number : ending_signals) {
    struct sigaction action {};
    sigaction(number, nullptr, &action);
    if (action.sa_handler == SIG_IGN) continue;  // ignored by whoever started the program
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}
