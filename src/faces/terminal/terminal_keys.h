#pragma once
// The bytes a terminal sends for its keys, decoded by libtermkey into the PC keys of the
// key queue. Pure decoding: nothing here touches a terminal.
#include <string>
#include <string_view>
#include <vector>

#include "screen/face.h"

struct TermKey;

// A decoder of one terminal's bytes: libtermkey's state, and the bytes that may be the
// start of a sequence still coming.
struct TerminalKeyDecoder {
  TermKey* termkey = nullptr;
  bool utf8 = true;
  // The Linux console sends Shift+F3 to Shift+F10 as F13 to F20 (and Shift+F1 and F2 as
  // F11 and F12), not as xterm's twelve to a modifier.
  bool linux_console = false;
  std::string held;
};

// A key press of the terminal: a key for the program, or a command for the face, which
// the program never sees (the faces' keys, faces/common/face_keys.h): a step of the
// points-a-second cap, a screenshot, a recording started or stopped, pause (also Pause,
// where the terminal sends it: kitty's keyboard protocol's key event, never a character),
// the rest of a script typed at the start dropped.
// The terminal's answer to a status request is an input of its own too (status_answer).
enum class InputKind { key, slower, faster, screenshot, record, pause, drop_script, status_answer };

struct TerminalInput {
  InputKind kind = InputKind::key;
  Key key;
};

// A decoder for the terminal type `term` (its terminfo key strings, where known, besides
// the common escape sequences). utf8: the bytes are UTF-8, else one character a byte.
TerminalKeyDecoder* new_key_decoder(const char* term, bool utf8);
void free_key_decoder(TerminalKeyDecoder* decoder);
// How long a lone Esc waits for the rest of a sequence, in milliseconds.
int key_decoder_wait_ms(TerminalKeyDecoder* decoder);

// Decodes the bytes into inputs, one whole sequence at a time, so that where the reads
// split the bytes never matters. A sequence still incomplete waits in the decoder for
// more bytes or, with take_pending_keys(force = true), for its wait to be over.
void feed_key_decoder(TerminalKeyDecoder* decoder, std::string_view bytes, std::vector<TerminalInput>& out);
// True when bytes wait that more input could still complete; with force, they are
// decoded as the keys they are (an Esc alone, a sequence cut short) and nothing waits.
bool take_pending_keys(TerminalKeyDecoder* decoder, bool force, std::vector<TerminalInput>& out);

// The whole path for bytes that arrived together with nothing after them.
std::vector<TerminalInput> decode_terminal_bytes(std::string_view bytes, const char* term,
                                                 bool utf8 = true);

// Whether the locale of the environment reads input as UTF-8 (also the C locale, as every
// terminal of today sends UTF-8); false for a locale that names another character set.
bool locale_is_utf8();
