// Keys written as a key script.
#include <string_view>

#include "screen/cp437.h"
#include "screen/key_log.h"

namespace {

// Both bytes must match, so a character key is found only with its scan at 0.
const NamedKey* name_of(Key key) {
  for (const NamedKey& named : named_keys) {
    if (named.key.code == key.code && named.key.scan == key.scan) return &named;
  }
  return nullptr;
}

void append_number_name(std::string& script, std::string_view name, int number) {
  script += '<';
  script += name;
  script += ' ';
  script += std::to_string(number);
  script += '>';
}

}  // namespace

void append_key_text(std::string& script, Key key) {
  // A character key's scan code never reaches the program, so it is left out.
  if (key.code != 0) key.scan = 0;
  // Names are tried first: the space, 32, would also pass the printable test below, but comes out
  // as <space>.
  if (const NamedKey* named = name_of(key)) {
    script += '<';
    script += named->name;
    script += '>';
  } else if (key.code == '<') {
    script += "<lt>";
  } else if (key.code >= ' ' && key.code <= '~') {
    script += static_cast<char>(key.code);
  } else if (key.code >= 0x80) {
    append_utf8(script, cp437_to_unicode[key.code]);
  } else if (key.code == 0 && key.scan != 0) {
    append_number_name(script, "scan", key.scan);
  } else {
    // What remains here: unnamed codes below 32, code 127, and a key with both bytes 0, written
    // <code 0>.
    append_number_name(script, "code", key.code);
  }
}

void append_scripted_key(std::string& script, const ScriptedKey& key) {
  // A count of 0 is still written, as <after 0>; only a key taken at a wait has none.
  if (key.after_polls != pressed_when_waiting) {
    script += "<after " + std::to_string(key.after_polls) + ">";
  }
  append_key_text(script, key.key);
}

std::string key_script_text(const std::vector<ScriptedKey>& keys, std::int64_t end_after) {
  std::string script;
  for (const ScriptedKey& key : keys) append_scripted_key(script, key);
  // With no keys and end_after 5, the script is just <after 5>.
  if (end_after != pressed_when_waiting) script += "<after " + std::to_string(end_after) + ">";
  return script;
}
