#pragma once
// The picture tool's key scripts from arbitrary text: the parser gives either an error
// that names a place in the text, or keys that, written back as a script, parse to the
// same keys. Shared by the fuzz target and the tests that replay its corpus.
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/cp437.h"
#include "files/key_script.h"

namespace key_script {

inline std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

inline bool same_keys(const std::vector<ScriptedKey>& a, const std::vector<ScriptedKey>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].key.code != b[i].key.code || a[i].key.scan != b[i].key.scan ||
        a[i].after_polls != b[i].after_polls) {
      return false;
    }
  }
  return true;
}

// The error has to say where: " at character N", N one of the text's characters. A stray
// UTF-8 continuation byte is the faulty character itself, one more than the count. The
// error may quote the text, and the text may hold the same words: one of the places has
// to lie inside the text.
inline std::string unplaced_error(std::string_view text, const std::string& error) {
  constexpr std::string_view marker = " at character ";
  bool named = false;
  for (std::size_t at = error.find(marker); at != std::string::npos;
       at = error.find(marker, at + 1)) {
    std::size_t place = 0;
    const char* digits = error.data() + at + marker.size();
    auto [end, fault] = std::from_chars(digits, error.data() + error.size(), place);
    if (fault == std::errc() && place >= 1 && place <= characters(text) + 1) named = true;
  }
  return named ? "" : "the error \"" + error + "\" names no place inside the text";
}

// What is wrong with the parser's answer to the text, or the empty text.
inline std::string parse_fault(std::string_view text) {
  KeyScript parsed = parse_key_script(text);
  if (!parsed.error.empty()) {
    if (!parsed.keys.empty()) return "an error and keys at once: " + parsed.error;
    return unplaced_error(text, parsed.error);
  }
  if (parsed.keys.size() > text.size()) return "more keys than bytes";
  bool plain = true;  // printable ASCII without '<': each byte is its key
  for (char c : text) plain = plain && c >= ' ' && c <= '~' && c != '<';
  if (plain) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const ScriptedKey& k = parsed.keys[i];
      if (k.key.code != static_cast<unsigned char>(text[i]) || k.key.scan != 0 ||
          k.after_polls != pressed_when_waiting) {
        return "plain byte " + std::to_string(i) + " is not its own key";
      }
    }
  }
  for (const ScriptedKey& k : parsed.keys) {
    if (k.after_polls < pressed_when_waiting) return "a negative poll count";
  }
  if (parsed.end_after < pressed_when_waiting) return "a negative poll count at the end";
  const std::string written = key_script_text(parsed.keys, parsed.end_after);
  KeyScript again = parse_key_script(written);
  if (!again.error.empty()) return "the keys written back do not parse: " + again.error;
  if (!same_keys(parsed.keys, again.keys) || again.end_after != parsed.end_after) {
    return "the keys written back parse to other keys";
  }
  if (key_script_text(again.keys, again.end_after) != written) {
    return "the keys written back twice are written otherwise";
  }
  return "";
}

}  // namespace key_script
