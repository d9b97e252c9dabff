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

// The names being made (hold_ending_signals) in the low bits, and a bit for an ending
// signal that came meanwhile, whose number is kept beside it; one word, so that the
// making that ends last and a handler never both miss each other.
constexpr unsigned signal_held = 1u << 30;
std::atomic<unsigned> holding{0};
std::atomic<int> held_signal{0};

// The way out of an ending signal: the temporaries removed, then the signal's own action.
void end_by_signal(int number) {
  remove_temporaries();
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  raise(number);  // delivered once the handler that calls this returns, or at once
}

// The signal is marked held: where a name is being made, its maker ends the program once
// the name is kept; else the program ends now, and a making that begins meanwhile in
// another thread sees the mark and makes nothing.
void on_ending_signal(int number) {
  held_signal = number;
  unsigned state = holding.load();
  while (!holding.compare_exchange_weak(state, state | signal_held)) {
  }
  if ((state & ~signal_held) == 0) end_by_signal(number);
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

void hold_ending_signals() {
  if ((holding.fetch_add(1) & signal_held) == 0) return;
  // An ending signal came: the program is ending, and makes nothing more.
  release_ending_signals();
  for (;;) pause();
}

void release_ending_signals() {
  const unsigned before = holding.fetch_sub(1);
  if (before == (signal_held | 1)) end_by_signal(held_signal);
}

void remove_temporaries_on_signals() {
  for (int number : ending_signals) {
    struct sigaction action {};
    sigaction(number, nullptr, &action);
    if (action.sa_handler == SIG_IGN) continue;  // ignored by whoever started the program
    action.sa_handler = on_ending_signal;
    action.sa_flags = 0;
    // While one ending signal is handled, the others wait.
    sigemptyset(&action.sa_mask);
    for (int other : ending_signals) sigaddset(&action.sa_mask, other);
    sigaction(number, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}
