/*
 * Turns a key script into the fragment of a page address and back. page_link escapes byte by byte
 * whatever kept refuses, '%' and '#' among it, and keys_of_link undoes that, so a script of any
 * bytes comes back unchanged.
 */
#include "faces/common/page_link.h"

namespace {

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// What encodeURIComponent leaves as it is, and the program's '+'.
bool kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         std::string_view("-_.!~*'()+").find(c) != std::string_view::npos;
}

}  // namespace

std::string page_link(std::string_view keys) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string link = "index.html#keys=";
  for (char c : keys) {
    if (kept(c)) {
      link += c;
    } else {
      // Unsigned first, since a negative char would index before the digits: byte 0xE9 gives
      // digits[14] and digits[9], "%E9".
      const auto byte = static_cast<unsigned char>(c);
      link += {'%', digits[byte >> 4], digits[byte & 15]};
    }
  }
  return link;
}

LinkKeys keys_of_link(std::string_view link, std::string& keys) {
  const std::size_t hash = link.find('#');
  if (hash == std::string_view::npos) return LinkKeys::none;
  std::string_view value = link.substr(hash + 1);
  if (value.substr(0, 6) == "embed&") value.remove_prefix(6);
  if (value.substr(0, 5) != "keys=") return LinkKeys::none;
  value.remove_prefix(5);
  // Cleared only here: with none the caller's string stays as it was, while bad_escape leaves the
  // keys decoded so far.
  keys.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '%') {
      keys += value[i];
      continue;
    }
    // Both digits must lie inside the value, so "%4" at its end is a bad escape.
    const int high = i + 2 < value.size() ? hex_digit(value[i + 1]) : -1;
    const int low = i + 2 < value.size() ? hex_digit(value[i + 2]) : -1;
    if (high < 0 || low < 0) return LinkKeys::bad_escape;
    keys += static_cast<char>(high << 4 | low);
    i += 2;
  }
  return LinkKeys::found;
}
