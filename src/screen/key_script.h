#pragma once
// The key scripts, read and written: every character is one key press (a UTF-8
// character gives its code page 437 byte), except the names in angle brackets (<code N>
// and <scan N> for any character or key without one), and <after N>, which makes the
// next key a press during drawing; at the end, it ends the run at poll N + 1 after the
// last key (a screen in the middle of a drawing). The picture tool, vorelint --keys and
// the pictures' keys read them; the log of the keys the program takes writes them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/face.h"

struct KeyScript {
  std::vector<ScriptedKey> keys;
  std::int64_t end_after = pressed_when_waiting;  // the script's own <after N> at its end
  std::string error;  // empty when the script is well formed
};

KeyScript parse_key_script(std::string_view script);

// The largest <after N> of the script, its end's included; -1 when it has none.
std::int64_t longest_after(const KeyScript& script);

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
