#include "faces/terminal/terminal_sequences.h"

#include <algorithm>

namespace {

constexpr char escape = '\x1b';
// No key is longer; a control sequence without its end this long is cut off here.
constexpr std::size_t longest_sequence = 64;
// No number in a key's sequence has more digits: the largest is a code point, 1114111.
constexpr std::size_t longest_number = 7;
// No answer of a terminal that comes as a string is longer; what looks like the start
// of one and has no end this long is keys.
constexpr std::size_t longest_string = 512;

bool in(unsigned char byte, unsigned char low, unsigned char high) {
  return byte >= low && byte <= high;
}

// A UTF-8 character: its lead byte and the continuation bytes that follow, as many as the
// lead asks for; any other byte alone.
Sequence character(std::string_view bytes, bool utf8) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t wanted = 1;
  if (utf8 && in(lead, 0xC2, 0xDF)) wanted = 2;
  else if (utf8 && in(lead, 0xE0, 0xEF)) wanted = 3;
  else if (utf8 && in(lead, 0xF0, 0xF4)) wanted = 4;
  std::size_t length = 1;
  while (length < wanted && length < bytes.size() &&
         in(static_cast<unsigned char>(bytes[length]), 0x80, 0xBF)) {
    ++length;
  }
  return {length, length == wanted || length < bytes.size(), true};
}

// The parameters of a key's control sequence: numbers of a few digits between
// semicolons. libtermkey 0.22 reads a longer number into an overflowing integer and
// indexes its tables with it (a crash), leaves the key unfilled for sub-parameters
// (colons), and takes the character of ESC [ code ; modifiers u, and of xterm's
// ESC [ 27 ; modifiers ; code ~, from a parameter that may not be there (reading memory
// never written) or may lie past Unicode, and the key of ESC [ ~ from a number that
// is not there. None of these is a key a terminal sends unasked.
bool plain_parameters(std::string_view parameters, unsigned char final_byte) {
  constexpr int most = 4;
  long numbers[most] = {-1, -1, -1, -1};  // -1: left empty
  int count = 1;
  std::size_t digits = 0;
  for (char c : parameters) {
    if (c == ';') {
      if (++count > most) return false;
      digits = 0;
    } else if (c < '0' || c > '9' || ++digits > longest_number) {
      return false;
    } else {
      long& number = numbers[count - 1];
      number = (number < 0 ? 0 : number * 10) + (c - '0');
    }
  }
  auto character = [](long code) { return code >= 0 && code <= 0x10FFFF; };
  if (final_byte == 'u') return character(numbers[0]);
  if (final_byte != '~') return true;
  if (numbers[0] == 27) return count == 3 && character(numbers[2]);
  return numbers[0] >= 0;  // the key's number, which ESC [ ~ lacks
}

// After ESC [: parameter bytes, intermediate bytes, a final byte. Reports begin their
// parameters with < = > ? and only other sequences have intermediates: neither is a key.
// ESC [ [ and a letter is a function key of the Linux console.
Sequence control_sequence(std::string_view bytes) {
  if (bytes.size() > 2 && bytes[2] == '[') {
    return {std::min<std::size_t>(bytes.size(), 4), bytes.size() >= 4, true};
  }
  // ESC [ M and three bytes: a mouse report of the old (X10) kind, never a key.
  if (bytes.size() > 2 && bytes[2] == 'M') {
    return {std::min<std::size_t>(bytes.size(), 6), bytes.size() >= 6, false};
  }
  bool key = bytes.size() == 2 || !in(static_cast<unsigned char>(bytes[2]), '<', '?');
  for (std::size_t at = 2; at < bytes.size(); ++at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (in(byte, 0x20, 0x2F)) key = false;
    else if (in(byte, 0x40, 0x7E)) {
      const std::string_view parameters = bytes.substr(2, at - 2);
      if (byte == 'n' && (parameters == "0" || parameters == "3")) {
        return {at + 1, true, false, false, true};
      }
      return {at + 1, true, key && plain_parameters(parameters, byte)};
    }
    else if (!in(byte, 0x30, 0x3F)) return {at, true, key};  // cut short by another byte
    if (at + 1 == longest_sequence) return {at + 1, true, false};
  }
  return {bytes.size(), false, key};
}

// A terminal's answer as a string (DCS, SOS, OSC, PM, APC: ESC P, X, ], ^, _), up to the
// string terminator ESC backslash (or BEL after OSC): an answer that came too late for
// the questions of start-up (a kitty graphics answer after the wait) is no key.
bool starts_string(char c) { return c == 'P' || c == 'X' || c == ']' || c == '^' || c == '_'; }

Sequence string_answer(std::string_view bytes) {
  const Sequence alt_key{2, true, true};
  for (std::size_t at = 2; at < bytes.size() && at < longest_string; ++at) {
    if (bytes[at] == '\a' && bytes[1] == ']') return {at + 1, true, false};
    if (bytes[at] != escape) continue;
    if (at + 1 == bytes.size()) break;
    return bytes[at + 1] == '\\' ? Sequence{at + 2, true, false} : alt_key;  // or cut by another
  }
  if (bytes.size() >= longest_string) return alt_key;
  return {bytes.size(), false, false, true};
}

// An escape sequence, or a lone Esc; with no Esc before it.
Sequence unprefixed_escape(std::string_view bytes) {
  if (bytes.size() == 1) return {1, false, true};
  if (bytes[1] == '[') return control_sequence(bytes);
  if (starts_string(bytes[1])) return string_answer(bytes);
  if (bytes[1] == 'O') return {std::min<std::size_t>(bytes.size(), 3), bytes.size() >= 3, true};
  return {1, true, true};
}

}  // namespace

Sequence first_sequence(std::string_view bytes, bool utf8) {
  if (bytes.empty()) return {0, false, true};
  if (bytes[0] != escape) return character(bytes, utf8);
  Sequence alone = unprefixed_escape(bytes);
  if (alone.length > 1 || !alone.complete) return alone;
  // Esc and a key: Alt with that key (Esc Esc with no sequence after it is one of them).
  std::string_view rest = bytes.substr(1);
  Sequence after = rest[0] == escape ? unprefixed_escape(rest) : character(rest, utf8);
  after.length += 1;
  return after;
}
