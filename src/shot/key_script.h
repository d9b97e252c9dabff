#pragma once
// The key scripts of the picture tool: every character is one key press (a UTF-8
// character gives its code page 437 byte), except the names in angle brackets, and
// <after N>, which makes the next key a press during drawing.
#include <string>
#include <string_view>
#include <vector>

#include "backends/memory/memory_backend.h"

struct KeyScript {
  std::vector<ScriptedKey> keys;
  std::string error;  // empty when the script is well formed
};

KeyScript parse_key_script(std::string_view script);
