#pragma once
// The keys the program takes, kept as a key script (the picture tool's language): each
// key as a script writes it, and before a key taken by a poll <after N>, N the polls
// since the key before that came up empty. Replayed, the script makes the same screen
// on any machine, whatever the speed it was drawn at. A script given at the start
// (vorelint --keys) is typed the same way: its keys at their polls, or when the program
// waits, while the keys a person types meanwhile are held until it is done.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/face.h"

// A key as a script writes it: printable ASCII as itself ('<' as <lt>), the other
// characters of code page 437 in UTF-8, the keys of the PC key table by name, any other
// as <code N> (a character without a glyph) or <scan N> (a key without a character).
void append_key_text(std::string& script, Key key);
// The same after <after N> for a key taken by a poll.
void append_scripted_key(std::string& script, const ScriptedKey& key);
// The script of the keys; end_after, when not pressed_when_waiting, ends it with an
// <after N> of its own: the screen at poll N + 1 after the last key.
std::string key_script_text(const std::vector<ScriptedKey>& keys,
                            std::int64_t end_after = pressed_when_waiting);

// The longest key log kept, in bytes of script: past it the log stops growing and the
// screen has no script (screen_key_script in face.h).
constexpr std::size_t key_log_room = std::size_t{1} << 20;

// Types these keys from the start of the run, before any a person types (which wait until
// the script is done): the keys at their polls or at a wait, and, where end_after is not
// pressed_when_waiting, the script done only at poll end_after + 1 after its last key (or
// at a wait before). Called after the face has set its port.
void type_at_start(std::vector<ScriptedKey> keys, std::int64_t end_after = pressed_when_waiting);
// Whether the keys given at the start are all typed (also when none were given).
bool start_keys_typed();
