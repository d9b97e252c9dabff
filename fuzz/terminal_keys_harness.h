#pragma once
// Arbitrary terminal input through the terminal face's key decoder. The first byte
// picks the terminal type and whether the bytes are UTF-8, the second where the rest is
// cut in two, as two reads of the terminal would bring it. The same bytes must give the
// same keys whether they come in one read or two. Shared by the fuzz target and
// the tests that replay its corpus.
#include <string>
#include <string_view>
#include <vector>

#include "faces/terminal/terminal_keys.h"

namespace terminal_keys {

constexpr const char* terms[] = {"xterm-256color", "xterm", "linux",  "screen",
                                 "tmux-256color",  "vt100", "rxvt-unicode", "no-such-terminal"};

struct Input {
  const char* term = terms[0];
  bool utf8 = true;
  std::size_t cut = 0;
  std::string_view bytes;
};

inline Input decode(const std::uint8_t* data, std::size_t size) {
  Input input;
  if (size < 2) return input;
  input.term = terms[data[0] % std::size(terms)];
  input.utf8 = (data[0] & 0x80) == 0;
  input.bytes = std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2);
  input.cut = input.bytes.empty() ? 0 : data[1] % (input.bytes.size() + 1);
  return input;
}

inline bool same_inputs(const std::vector<TerminalInput>& a, const std::vector<TerminalInput>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].key.code != b[i].key.code ||
        a[i].key.scan != b[i].key.scan) {
      return false;
    }
  }
  return true;
}

// What is wrong with the keys decoded from the input, or the empty text.
inline std::string decode_fault(const Input& input) {
  const std::vector<TerminalInput> whole =
      decode_terminal_bytes(input.bytes, input.term, input.utf8);
  // A byte gives at most two keys: Alt as Esc before the key, or a C1 control (0x80 to
  // 0x9F, also a stray byte of UTF-8) read as Esc and the control below it.
  if (whole.size() > 2 * input.bytes.size()) return "more than two keys a byte";
  for (const TerminalInput& k : whole) {
    if (k.kind != InputKind::key && (k.key.code != 0 || k.key.scan != 0)) {
      return "a step of the cap that carries a key";
    }
    if (k.key.code != 0 && k.key.scan != 0) return "a key with both a character and a scan code";
  }
  bool plain = true;  // printable ASCII: each byte is its own key
  for (char c : input.bytes) plain = plain && c >= ' ' && c <= '~';
  if (plain) {
    if (whole.size() != input.bytes.size()) return "printable bytes that are not one key each";
    for (std::size_t i = 0; i < whole.size(); ++i) {
      if (whole[i].kind != InputKind::key ||
          whole[i].key.code != static_cast<unsigned char>(input.bytes[i]) ||
          whole[i].key.scan != 0) {
        return "printable byte " + std::to_string(i) + " is not its own key";
      }
    }
  }
  // The same bytes in two reads give the same keys: a read ends anywhere in a sequence.
  TerminalKeyDecoder* decoder = new_key_decoder(input.term, input.utf8);
  if (!decoder) return "no decoder for " + std::string(input.term);
  std::vector<TerminalInput> split;
  feed_key_decoder(decoder, input.bytes.substr(0, input.cut), split);
  feed_key_decoder(decoder, input.bytes.substr(input.cut), split);
  take_pending_keys(decoder, true, split);
  free_key_decoder(decoder);
  if (!same_inputs(whole, split)) {
    return "cut after byte " + std::to_string(input.cut) + ", the bytes give other keys";
  }
  return "";
}

}  // namespace terminal_keys
