/*
 * Builds a message-ready copy of a text, adding the full byte count when cut.
 */
#include "screen/quoted.h"

#include <cstdio>

std::string quoted(std::string_view text, std::size_t most) {
  std::string out = "\"";
  for (char c : text.substr(0, most)) {
    // Unsigned, so bytes from 0x80 up compare as large and print two digits.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  out += '"';
  if (text.size() > most) out += "... (" + std::to_string(text.size()) + " bytes)";
  return out;
}
