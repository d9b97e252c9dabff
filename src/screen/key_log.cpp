/*
 * Keeps one run's keys as script text, adding whole keys up to a bound, past which no script is
 * given until the log is cleared.
 */
#include "screen/key_log.h"

#include "screen/key_script.h"

namespace {

struct KeyLog {
  std::string script;
  bool full = false;
};
KeyLog key_log;

}  // namespace

void clear_key_log() { key_log = KeyLog{}; }

void log_key(const ScriptedKey& key) {
  if (key_log.full) return;
  std::string text;
  append_scripted_key(text, key);
  if (key_log.script.size() + text.size() > key_log_room) {
    // Stays set even if a shorter key would fit: a script missing a key would replay differently.
    key_log.full = true;
    return;
  }
  key_log.script += text;
}

std::optional<std::string> logged_keys(std::int64_t end_after) {
  if (key_log.full) return std::nullopt;
  return key_log.script + key_script_text({}, end_after);
}

bool key_log_full() { return key_log.full; }
