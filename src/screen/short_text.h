#pragma once
// The program's texts of at most three bytes (code page 437): the key texts and the mode
// texts of the panel. Fixed size, so that polling the keyboard after every point costs
// no allocation.
#include <cstdint>
#include <cstring>
#include <string_view>

struct ShortText {
  std::uint8_t length = 0;
  char bytes[3] = {0, 0, 0};

  constexpr ShortText() = default;
  constexpr ShortText(std::string_view text) {
    length = static_cast<std::uint8_t>(text.size() < 3 ? text.size() : 3);
    for (std::uint8_t i = 0; i < length; ++i) bytes[i] = text[i];
  }
  constexpr ShortText(const char* text) : ShortText(std::string_view(text)) {}
  constexpr bool empty() const { return length == 0; }
  constexpr std::string_view view() const { return std::string_view(bytes, length); }
  friend constexpr bool operator==(const ShortText& a, const ShortText& b) {
    return a.view() == b.view();
  }
};
