#pragma once
// A key script played, with the one set of rules for the scripted keyboard of the picture
// tool and the tests and for the keys typed at the start of a run (vorelint --keys): a
// key with <after N> is pressed at the poll N + 1 after the key before it was taken, any
// key at once when the program waits; a script that ends with an <after N> of its own
// ends at the poll N + 1 after its last key, or at a wait before.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "screen/face.h"

struct KeyPlayer {
  std::vector<ScriptedKey> keys;
  std::size_t next = 0;                           // the next key to press
  std::int64_t end_after = pressed_when_waiting;  // the script's own <after N> at its end
};

// What the script does now: nothing yet, press its next key, or end.
enum class KeyPlay { nothing, press, end };

// At a poll, `polls` polls after the key before was taken.
KeyPlay play_at_poll(const KeyPlayer& player, std::int64_t polls);
// When the program waits for a key.
KeyPlay play_at_wait(const KeyPlayer& player);
// The next key, pressed now.
Key press_next_key(KeyPlayer& player);
// The polls after the key before by which the script next acts at a poll (its next key's
// <after N>, or its end's); pressed_when_waiting when it waits for a wait.
std::int64_t next_due(const KeyPlayer& player);
// Every key pressed, and no polls of its own left to run.
bool played_out(const KeyPlayer& player);
