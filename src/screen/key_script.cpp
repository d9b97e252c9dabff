#include "screen/key_script.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>

#include "screen/cp437.h"
#include "screen/pc_keys.h"
#include "screen/quoted.h"

namespace {

// The key table's name of a key, if it has one.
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

// A name between < and >: a key of the PC key table, or <lt> for '<' itself.
bool find_named_key(std::string_view name, Key& key) {
  if (name == "lt") {
    key = Key{'<', 0};
    return true;
  }
  for (const NamedKey& named : named_keys) {
    if (named.name == name) {
      key = named.key;
      return true;
    }
  }
  return false;
}

// The largest N of <after N>, <code N> and <scan N>: 18 digits.
constexpr std::int64_t largest_number = 999999999999999999;

// "PREFIX N": N a whole number of at most 18 digits (after any 0s in front); `too_large`
// tells a whole number with more.
bool parse_numbered(std::string_view name, std::string_view prefix, std::int64_t& count,
                    bool* too_large = nullptr) {
  if (name.substr(0, prefix.size()) != prefix) return false;
  std::string_view digits = name.substr(prefix.size());
  if (digits.empty()) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (digits.size() > 18) {
    if (too_large) *too_large = true;
    return false;
  }
  std::from_chars(digits.data(), digits.data() + digits.size(), count);
  return true;
}

// <code N>, the key of character N (0 to 255), and <scan N>, the key without a character
// of scan code N (1 to 255). False when the name is neither; else the error, if any.
bool find_numbered_key(std::string_view name, Key& key, std::string& error) {
  const bool code = name.substr(0, 4) == "code";
  if (!code && name.substr(0, 4) != "scan") return false;
  std::int64_t number = -1;
  const bool parsed = parse_numbered(name, code ? "code " : "scan ", number);
  if (!parsed || number > 255 || (!code && number == 0)) {
    error = code ? ": write <code N> with N a character from 0 to 255"
                 : ": write <scan N> with N a scan code from 1 to 255";
    return true;
  }
  key = code ? Key{static_cast<std::uint8_t>(number), 0} : Key{0, static_cast<std::uint8_t>(number)};
  return true;
}

// The place of the byte at position, counted in characters: UTF-8 continuation bytes
// belong to the character before them.
std::string at(std::string_view script, std::size_t position) {
  std::size_t characters = 1;
  for (std::size_t i = 0; i < position; ++i) {
    if ((static_cast<unsigned char>(script[i]) & 0xC0) != 0x80) ++characters;
  }
  return " at character " + std::to_string(characters);
}

enum class Utf8Fault { none, malformed, truncated };

struct Utf8Character {
  char32_t code_point = 0;
  std::size_t length = 0;
  Utf8Fault fault = Utf8Fault::none;
};

// The UTF-8 character that starts with the byte at position (0x80 or above). Overlong
// forms, surrogates and code points beyond U+10FFFF are malformed.
Utf8Character decode_utf8(std::string_view text, std::size_t position) {
  auto lead = static_cast<unsigned char>(text[position]);
  Utf8Character c;
  char32_t lowest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    c = {static_cast<char32_t>(lead & 0x1F), 2};
    lowest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    c = {static_cast<char32_t>(lead & 0x0F), 3};
    lowest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    c = {static_cast<char32_t>(lead & 0x07), 4};
    lowest = 0x10000;
  } else {
    return {0, 0, Utf8Fault::malformed};
  }
  for (std::size_t k = 1; k < c.length; ++k) {
    if (position + k == text.size()) return {0, 0, Utf8Fault::truncated};
    auto next = static_cast<unsigned char>(text[position + k]);
    if ((next & 0xC0) != 0x80) return {0, 0, Utf8Fault::malformed};
    c.code_point = (c.code_point << 6) | (next & 0x3F);
  }
  if (c.code_point < lowest || c.code_point > 0x10FFFF ||
      (c.code_point >= 0xD800 && c.code_point <= 0xDFFF)) {
    return {0, 0, Utf8Fault::malformed};
  }
  return c;
}

std::string code_point_name(char32_t code_point) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code_point));
  return name;
}

// A character beyond ASCII is the key of its code page 437 byte. Reads the character that
// starts at position into key and moves position to its last byte; gives the error, if any.
std::string read_utf8_key(std::string_view script, std::size_t& position, Key& key) {
  Utf8Character character = decode_utf8(script, position);
  if (character.fault == Utf8Fault::truncated) {
    return "truncated UTF-8 character" + at(script, position) + ": the keys end inside it";
  }
  if (character.fault == Utf8Fault::malformed) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(script[position]));
    return "malformed UTF-8" + at(script, position) + " (byte " + byte + ")";
  }
  int byte = unicode_to_cp437(character.code_point);
  if (byte < 0) {
    return code_point_name(character.code_point) + at(script, position) +
           " is not a code page 437 character, so no key gives it";
  }
  key = Key{static_cast<std::uint8_t>(byte), 0};
  position += character.length - 1;
  return "";
}

}  // namespace

KeyScript parse_key_script(std::string_view script) {
  KeyScript result;
  std::int64_t pending_after = pressed_when_waiting;
  auto fail = [&](std::string message) {
    result.keys.clear();
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    Key key;
    unsigned char c = static_cast<unsigned char>(script[i]);
    if (c >= 0x80) {
      std::string error = read_utf8_key(script, i, key);
      if (!error.empty()) return fail(error);
    } else if (c == '<') {
      std::size_t close = script.find('>', i + 1);
      if (close == std::string_view::npos) return fail("unclosed '<'" + at(script, i) + " (write <lt> for '<')");
      std::string_view name = script.substr(i + 1, close - i - 1);
      if (name.substr(0, 5) == "after") {
        std::int64_t count = 0;
        bool too_large = false;
        if (!parse_numbered(name, "after ", count, &too_large)) {
          return fail(quoted("<" + std::string(name) + ">", quoted_most) + at(script, i) +
                      (too_large ? ": N is larger than " + std::to_string(largest_number) + " polls"
                                 : std::string(": write <after N> with N a whole number of polls")));
        }
        if (pending_after != pressed_when_waiting) {
          return fail("two <after N> in a row" + at(script, i) + ": each one belongs to the key after it");
        }
        pending_after = count;
        i = close;
        continue;
      }
      std::string fault;
      if (find_numbered_key(name, key, fault)) {
        if (!fault.empty()) {
          return fail(quoted("<" + std::string(name) + ">", quoted_most) + at(script, i) + fault);
        }
      } else if (!find_named_key(name, key)) {
        return fail("unknown key name " + quoted("<" + std::string(name) + ">", quoted_most) +
                    at(script, i));
      }
      i = close;
    } else {
      key = Key{c, 0};
    }
    result.keys.push_back(ScriptedKey{key, pending_after});
    pending_after = pressed_when_waiting;
  }
  result.end_after = pending_after;
  return result;
}

std::int64_t longest_after(const KeyScript& script) {
  std::int64_t longest = script.end_after;
  for (const ScriptedKey& key : script.keys) longest = std::max(longest, key.after_polls);
  return longest;
}

void append_key_text(std::string& script, Key key) {
  // A character key's scan code never reaches the program, so it is left out.
  if (key.code != 0) key.scan = 0;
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
    append_number_name(script, "code", key.code);
  }
}

void append_scripted_key(std::string& script, const ScriptedKey& key) {
  if (key.after_polls != pressed_when_waiting) {
    script += "<after " + std::to_string(key.after_polls) + ">";
  }
  append_key_text(script, key.key);
}

std::string key_script_text(const std::vector<ScriptedKey>& keys, std::int64_t end_after) {
  std::string script;
  for (const ScriptedKey& key : keys) append_scripted_key(script, key);
  if (end_after != pressed_when_waiting) script += "<after " + std::to_string(end_after) + ">";
  return script;
}
