#pragma once
// The PC keyboard as the program reads it, the one table of its keys: a key gives its
// character, or code 0 and the PC scan code when it has none. Every face maps its own
// keys onto these, and the key scripts name them.
#include <cstdint>
#include <string_view>

struct Key {
  std::uint8_t code = 0;  // the character; 0 for a key without one
  std::uint8_t scan = 0;  // the PC scan code of a key without a character
};

// The characters of the keys that type no glyph.
namespace key_code {
constexpr std::uint8_t backspace = 8, tab = 9, enter = 13, esc = 27, space = 32;
}

// Scan codes of the keys without a character.
namespace scan_code {
constexpr std::uint8_t up = 72, down = 80, left = 75, right = 77, home = 71, end = 79,
                       page_up = 73, page_down = 81, insert = 82, del = 83,
                       keypad_5 = 76,  // the keypad's 5 with Num Lock off
                       back_tab = 15;  // Shift+Tab
}  // namespace scan_code

// F1 to F12, alone or with Shift, Ctrl or Alt held: F1 to F10 from 59, 84 with Shift, 94
// with Ctrl, 104 with Alt; F11 and F12, the enhanced keyboard's, from 133, 135, 137, 139.
enum class KeyHeld { none, shift, ctrl, alt };
constexpr std::uint8_t function_key_scan(int number, KeyHeld held = KeyHeld::none) {
  constexpr std::uint8_t first[] = {59, 84, 94, 104}, first_enhanced[] = {133, 135, 137, 139};
  const int row = static_cast<int>(held);
  return static_cast<std::uint8_t>(number <= 10 ? first[row] + number - 1
                                                : first_enhanced[row] + number - 11);
}

// The keys by name, as key scripts write them between < and >.
struct NamedKey {
  std::string_view name;
  Key key;
};
inline constexpr NamedKey named_keys[] = {
    {"enter", {key_code::enter, 0}},
    {"esc", {key_code::esc, 0}},
    {"space", {key_code::space, 0}},
    {"tab", {key_code::tab, 0}},
    {"bs", {key_code::backspace, 0}},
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
    {"f1", {0, function_key_scan(1)}},
    {"f2", {0, function_key_scan(2)}},
    {"f3", {0, function_key_scan(3)}},
    {"f4", {0, function_key_scan(4)}},
    {"f5", {0, function_key_scan(5)}},
    {"f6", {0, function_key_scan(6)}},
    {"f7", {0, function_key_scan(7)}},
    {"f8", {0, function_key_scan(8)}},
    {"f9", {0, function_key_scan(9)}},
    {"f10", {0, function_key_scan(10)}},
    {"f11", {0, function_key_scan(11)}},
    {"f12", {0, function_key_scan(12)}},
};
