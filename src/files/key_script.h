#pragma once
// The key scripts of the picture tool: every character is one key press (a UTF-8
// character gives its code page 437 byte), except the names in angle brackets (<code N>
// and <scan N> for any character or key without one), and <after N>, which makes the
// next key a press during drawing; at the end, it ends the run at poll N + 1 after the
// last key (a screen in the middle of a drawing).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/key_log.h"

struct KeyScript {
  std::vector<ScriptedKey> keys;
  std::int64_t end_after = pressed_when_waiting;  // the script's own <after N> at its end
  std::string error;  // empty when the script is well formed
};

KeyScript parse_key_script(std::string_view script);

// The largest <after N> of the script, its end's included; -1 when it has none.
std::int64_t longest_after(const KeyScript& script);
