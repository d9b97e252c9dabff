#pragma once
// The log of the keys the program takes, kept as a key script: each key as a script
// writes it, and before a key taken by a poll <after N>, N the polls since the key before
// that came up empty. Replayed, the script makes the same screen on any machine, whatever
// the speed it was drawn at. A face reads it as screen_key_script (face.h).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "screen/face.h"

// The longest key log kept, in bytes of script: past it the log stops growing and the
// screen has no script (screen_key_script in face.h).
constexpr std::size_t key_log_room = std::size_t{1} << 20;

// A new run: nothing logged.
void clear_key_log();
void log_key(const ScriptedKey& key);
// The script logged, ended, where end_after is not pressed_when_waiting, by an
// <after N> of its own; nothing once the log is full.
std::optional<std::string> logged_keys(std::int64_t end_after);
