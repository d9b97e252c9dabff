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
#include "shot/key_script.h"

namespace key_script {

struct ExtendedName {
  std::uint8_t scan;
  const char* name;
};

// The keys without a character that a script can name, by their PC scan codes.
constexpr ExtendedName extended_names[] = {
    {72, "up"},   {80, "down"}, {75, "left"}, {77, "right"}, {71, "home"},
    {79, "end"},  {73, "pgup"}, {81, "pgdn"}, {82, "ins"},   {83, "del"},
    {59, "f1"},   {60, "f2"},   {61, "f3"},   {62, "f4"},    {63, "f5"},
    {64, "f6"},   {65, "f7"},   {66, "f8"},   {67, "f9"},    {68, "f10"},
};

inline std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// The script text of the keys, or false when a key has no script text.
inline bool write_script(const std::vector<ScriptedKey>& keys, std::string& text) {
  text.clear();
  for (const ScriptedKey& scripted : keys) {
    if (scripted.after_polls != pressed_when_waiting) {
      text += "<after " + std::to_string(scripted.after_polls) + ">";
    }
    const Key key = scripted.key;
    if (key.code == 0 && key.scan != 0) {
      const char* name = nullptr;
      for (const ExtendedName& named : extended_names) {
        if (named.scan == key.scan) name = named.name;
      }
      if (!name) return false;
      text += std::string("<") + name + ">";
    } else if (key.scan != 0) {
      return false;
    } else if (key.code == '<') {
      text += "<lt>";
    } else if (key.code < 0x80) {
      text += static_cast<char>(key.code);
    } else {
      append_utf8(text, cp437_to_unicode[key.code]);
    }
  }
  return true;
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
  std::string written;
  if (!write_script(parsed.keys, written)) return "a key that no script names";
  KeyScript again = parse_key_script(written);
  if (!again.error.empty()) return "the keys written back do not parse: " + again.error;
  if (!same_keys(parsed.keys, again.keys)) return "the keys written back parse to other keys";
  return "";
}

}  // namespace key_script
