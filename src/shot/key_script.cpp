/*
 * Turns a key script into a list of key presses, or into an error message with no keys.
 * parse_key_script reads left to right: a plain character is a key, a name in angle brackets goes
 * through find_named_key, and an <after N> goes through parse_after and is held until the next key
 * takes it. Error positions count bytes from 1.
 */
#include "shot/key_script.h"

#include <charconv>
#include <cstdint>

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

constexpr NamedKey named_keys[] = {
    {"lt", {'<', 0}},
    {"enter", {13, 0}},
    {"esc", {27, 0}},
    {"space", {32, 0}},
    {"tab", {9, 0}},
    {"bs", {8, 0}},
    {"up", {0, scan_code::up}},
    {"down", {0, scan_code::down}},
    {"left", {0, scan_code::left}},
    {"right", {0, scan_code::right}},
    {"home", {0, scan_code::home}},
    {"end", {0, scan_code::end}},
    {"pgup", {0, scan_code::page_up}},
    {"pgdn", {0, scan_code::page_down}},
    {"ins", {0, scan_code::insert}},
    {"del", {0, scan_code::del}},
};

// Looks the name up in the table, then tries the function keys. Names are case-sensitive, and key
// is written only on success.
bool find_named_key(std::string_view name, Key& key) {
  for (const NamedKey& named : named_keys) {
    if (named.name == name) {
      key = named.key;
      return true;
    }
  }
  // F1 to F10 have the scan codes 59 to 68.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
    int number = 0;
    auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    // The whole rest of the name must be the number, without a leading zero: f10 is found, but
    // f1x, f01 and f11 are not.
    if (error == std::errc() && end == name.data() + name.size() && name[1] != '0' &&
        number >= 1 && number <= 10) {
      key = Key{0, static_cast<std::uint8_t>(scan_code::f1 + number - 1)};
      return true;
    }
  }
  return false;
}

// "after N": N a whole number of at most 18 digits.
bool parse_after(std::string_view name, std::int64_t& count) {
  constexpr std::string_view prefix = "after ";
  if (name.substr(0, prefix.size()) != prefix) return false;
  std::string_view digits = name.substr(prefix.size());
  // Eighteen digits always fit in 64 bits, so the conversion below cannot overflow.
  if (digits.empty() || digits.size() > 18) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  std::from_chars(digits.data(), digits.data() + digits.size(), count);
  return true;
}

std::string at(std::size_t position) { return " at character " + std::to_string(position + 1); }

}  // namespace

KeyScript parse_key_script(std::string_view script) {
  KeyScript result;
  // The count that the next key will carry; pressed_when_waiting means that no <after N> is
  // pending.
  std::int64_t pending_after = pressed_when_waiting;
  std::size_t pending_position = 0;
  auto fail = [&](std::string message) {
    // Keys read before the error are dropped, so a failed script never yields a partial list.
    result.keys.clear();
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < script.size(); ++i) {
    Key key;
    unsigned char c = static_cast<unsigned char>(script[i]);
    if (c >= 0x80) {
      return fail("only ASCII characters are keys; found byte " + std::to_string(c) + at(i));
    }
    if (c == '<') {
      std::size_t close = script.find('>', i + 1);
      if (close == std::string_view::npos) return fail("unclosed '<'" + at(i) + " (write <lt> for '<')");
      std::string_view name = script.substr(i + 1, close - i - 1);
      // Anything that starts with "after" is treated as a count, so <after> and <after x> get the
      // message about N instead of an unknown key name.
      if (name.substr(0, 5) == "after") {
        std::int64_t count = 0;
        if (!parse_after(name, count)) {
          return fail("<" + std::string(name) + ">" + at(i) +
                      ": write <after N> with N a whole number of polls");
        }
        if (pending_after != pressed_when_waiting) {
          return fail("two <after N> in a row" + at(i) + ": each one belongs to the key after it");
        }
        pending_after = count;
        pending_position = i;
        // The loop's own increment then steps past the '>'.
        i = close;
        continue;
      }
      if (!find_named_key(name, key)) return fail("unknown key name <" + std::string(name) + ">" + at(i));
      i = close;
    } else {
      key = Key{c, 0};
    }
    result.keys.push_back(ScriptedKey{key, pending_after});
    // A count serves one key: in "<after 5>ab" the a carries 5 and the b is back to
    // pressed_when_waiting.
    pending_after = pressed_when_waiting;
  }
  if (pending_after != pressed_when_waiting) {
    return fail("<after N>" + at(pending_position) + " is not followed by a key");
  }
  return result;
}
