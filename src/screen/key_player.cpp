/*
 * Decides from the script's position and the polls passed whether to wait, press or end; only
 * press_next_key moves the position.
 */
#include "screen/key_player.h"

std::int64_t next_due(const KeyPlayer& player) {
  if (player.next < player.keys.size()) return player.keys[player.next].after_polls;
  return player.end_after;
}

KeyPlay play_at_poll(const KeyPlayer& player, std::int64_t polls) {
  const std::int64_t due = next_due(player);
  // With an after_polls of 3, polls 1 to 3 give nothing and poll 4 acts.
  if (due == pressed_when_waiting || polls <= due) return KeyPlay::nothing;
  return player.next < player.keys.size() ? KeyPlay::press : KeyPlay::end;
}

KeyPlay play_at_wait(const KeyPlayer& player) {
  return player.next < player.keys.size() ? KeyPlay::press : KeyPlay::end;
}

// Needs a key left, as next is not checked here.
Key press_next_key(KeyPlayer& player) { return player.keys[player.next++].key; }

bool played_out(const KeyPlayer& player) {
  return player.next == player.keys.size() && player.end_after == pressed_when_waiting;
}
