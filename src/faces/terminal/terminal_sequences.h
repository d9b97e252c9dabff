#pragma once
// Where one key's bytes end in what a terminal sends: an escape sequence, a UTF-8
// character or a single byte, with Esc before it for Alt. The key decoder gets one whole
// sequence at a time, so that how the bytes were split across reads never changes the
// keys, and never gets the reports that are no keys (libtermkey 0.22 crashes on some).
#include <cstddef>
#include <string_view>

struct Sequence {
  std::size_t length = 0;  // bytes from the start; 0 only for no bytes
  bool complete = false;   // false: more bytes could still belong to it
  bool key = true;         // false: a report or control sequence, not a key: dropped
  // The start of a terminal's answer (a string: APC, OSC, DCS...) that, when no more
  // bytes come, was an Alt key (Esc and the key's two bytes) with keys after it.
  bool alt_if_cut = false;
  // The answer to a status request (CSI 0 n, or CSI 3 n from a terminal in trouble): no
  // key, but the terminal saying it has read all that came before the request.
  bool status = false;
};

// The sequence at the start of the bytes (not empty). utf8: characters are UTF-8.
Sequence first_sequence(std::string_view bytes, bool utf8);
