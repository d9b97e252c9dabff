/*
 * The byte stream is cut into whole sequences, each goes through libtermkey by itself, and the key
 * that comes out is mapped by its type to a code and scan pair or to a face command. An unfinished
 * tail stays in the decoder's held bytes: feed_key_decoder leaves it there, and take_pending_keys
 * reports it or, with force, decodes it as it stands. libtermkey is drained after each sequence,
 * so the held bytes are the one place where partial input lives between calls.
 */
#include "faces/terminal/terminal_keys.h"

#include <termkey.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "faces/common/face_keys.h"
#include "screen/cp437.h"
#include "faces/terminal/terminal_sequences.h"

namespace {

constexpr int shift = TERMKEY_KEYMOD_SHIFT;
constexpr int alt = TERMKEY_KEYMOD_ALT;
constexpr int ctrl = TERMKEY_KEYMOD_CTRL;
constexpr auto unfilled = static_cast<TermKeyType>(0x7FFF);

void add_key(std::vector<TerminalInput>& out, std::uint8_t code, std::uint8_t scan = 0) {
  out.push_back(TerminalInput{InputKind::key, Key{code, scan}});
}

// Terminfo names the modified function keys F13 and up, twelve to a modifier: Shift,
// Ctrl, Ctrl+Shift, Alt, Alt+Shift. The escape sequences give F1 to F12 with modifiers.
void unfold_function_key(int& number, int& modifiers) {
  // The index is the group of twelve. F29 gives (29 - 1) / 12 = 2, Ctrl, and 28 % 12 + 1 = 5, so
  // Ctrl+F5. Group 0 adds no modifier; from F73 on the number is left as it is, and
  // add_function_key drops it.
  static constexpr int by_group[] = {0, shift, ctrl, ctrl | shift, alt, alt | shift};
  if (number < 1) return;
  int group = (number - 1) / 12;
  if (group >= 6) return;
  modifiers |= by_group[group];
  number = (number - 1) % 12 + 1;
}

InputKind input_of(FaceCommand command) {
  switch (command) {
    case FaceCommand::slower: return InputKind::slower;
    case FaceCommand::faster: return InputKind::faster;
    case FaceCommand::screenshot: return InputKind::screenshot;
    case FaceCommand::record: return InputKind::record;
    case FaceCommand::pause: return InputKind::pause;
    case FaceCommand::drop_script: return InputKind::drop_script;
  }
  return InputKind::key;
}

unsigned held_of(int modifiers) {
  return ((modifiers & shift) ? held_keys::shift : 0u) | ((modifiers & ctrl) ? held_keys::ctrl : 0u) |
         ((modifiers & alt) ? held_keys::alt : 0u);
}

void add_function_key(std::vector<TerminalInput>& out, int number, int modifiers, bool linux_console) {
  // This must come before the unfolding, which would read the same number in xterm's way: F15 is
  // Shift+F5 here, but would unfold to Shift+F3.
  if (linux_console && number >= 13 && number <= 20) {
    number -= 10;
    modifiers |= shift;
  }
  unfold_function_key(number, modifiers);
  if (number < 1 || number > 12) return;
  // The face's own keys are looked up with all the modifiers held, before the choice below reduces
  // them to one.
  if (FaceCommand command; face_key_command(number, held_of(modifiers), command)) {
    out.push_back(TerminalInput{input_of(command), Key{}});
    return;
  }
  // A function key's scan code carries a single modifier, and Ctrl wins over Alt, Alt over Shift:
  // Ctrl+Shift+F5, when it is no face command, goes out as Ctrl+F5.
  const KeyHeld held = (modifiers & ctrl)    ? KeyHeld::ctrl
                       : (modifiers & alt)   ? KeyHeld::alt
                       : (modifiers & shift) ? KeyHeld::shift
                                             : KeyHeld::none;
  add_key(out, 0, function_key_scan(number, held));
}

// 0 stands for a symbol without a scan code, which add_symbol_key then drops.
std::uint8_t symbol_scan(TermKeySym symbol) {
  switch (symbol) {
    case TERMKEY_SYM_UP: return scan_code::up;
    case TERMKEY_SYM_DOWN: return scan_code::down;
    case TERMKEY_SYM_LEFT: return scan_code::left;
    case TERMKEY_SYM_RIGHT: return scan_code::right;
    case TERMKEY_SYM_HOME:
    case TERMKEY_SYM_FIND: return scan_code::home;  // ESC [ 1 ~, Home on many terminals
    case TERMKEY_SYM_END:
    case TERMKEY_SYM_SELECT: return scan_code::end;  // ESC [ 4 ~
    case TERMKEY_SYM_PAGEUP: return scan_code::page_up;
    case TERMKEY_SYM_PAGEDOWN: return scan_code::page_down;
    case TERMKEY_SYM_INSERT: return scan_code::insert;
    case TERMKEY_SYM_DELETE: return scan_code::del;
    case TERMKEY_SYM_BEGIN: return scan_code::keypad_5;
    default: return 0;
  }
}

void add_symbol_key(std::vector<TerminalInput>& out, TermKeySym symbol, int modifiers) {
  switch (symbol) {
    case TERMKEY_SYM_BACKSPACE:
    case TERMKEY_SYM_DEL: add_key(out, key_code::backspace); return;
    case TERMKEY_SYM_TAB:
      if (modifiers & shift) add_key(out, 0, scan_code::back_tab);
      else add_key(out, key_code::tab);
      return;
    case TERMKEY_SYM_ENTER: add_key(out, key_code::enter); return;
    case TERMKEY_SYM_ESCAPE:
      if (modifiers & alt) add_key(out, key_code::esc);  // Esc, Esc
      add_key(out, key_code::esc);
      return;
    case TERMKEY_SYM_SPACE: add_key(out, key_code::space); return;
    default: break;
  }
  // The modifiers play no part for these keys: Ctrl+Left goes out as plain Left.
  if (std::uint8_t scan = symbol_scan(symbol)) add_key(out, 0, scan);
}

// Ctrl with a letter or one of @ [ \ ] ^ _ (and the space, Ctrl+@) gives its control
// code. An Alt character arrives as Esc before it, and is read as the two keys it is.
void add_character_key(std::vector<TerminalInput>& out, long code_point, int modifiers) {
  if (modifiers & alt) add_key(out, key_code::esc);
  if (modifiers & ctrl) {
    if (code_point == ' ') return add_key(out, 0);
    // The low five bits make the control code: 'c' (0x63) gives 3, and '[' (0x5B) gives 0x1B, the
    // same as Esc. Other characters, such as a digit, fall through and are sent as if Ctrl were
    // not held.
    if ((code_point >= '@' && code_point <= '_') || (code_point >= 'a' && code_point <= 'z')) {
      return add_key(out, static_cast<std::uint8_t>(code_point & 0x1F));
    }
  }
  // The range is checked before the cast to char32_t. A character without a CP437 byte is not
  // dropped but goes out as code 0.
  int byte = code_point >= 0 && code_point <= 0x10FFFF
                 ? unicode_to_cp437(static_cast<char32_t>(code_point))
                 : -1;
  add_key(out, byte < 0 ? 0 : static_cast<std::uint8_t>(byte));
}

// kitty's keyboard protocol sends Pause as CSI 57362 u, a code of Unicode's private use,
// which as a character typed or pasted is no Pause.
constexpr long pause_code = 57362;

bool is_key_event(std::string_view sequence) {
  // More than three bytes means that at least one stands between ESC [ and the u, so a bare ESC [
  // u does not count.
  return sequence.size() > 3 && sequence.substr(0, 2) == "\x1b[" && sequence.back() == 'u';
}

void add_input(std::vector<TerminalInput>& out, const TermKeyKey& key, bool linux_console,
               bool key_event) {
  if (key_event && key.type == TERMKEY_TYPE_UNICODE && key.code.codepoint == pause_code) {
    out.push_back(TerminalInput{InputKind::pause, Key{}});
    return;
  }
  switch (key.type) {
    case TERMKEY_TYPE_UNICODE: add_character_key(out, key.code.codepoint, key.modifiers); break;
    case TERMKEY_TYPE_FUNCTION: add_function_key(out, key.code.number, key.modifiers, linux_console); break;
    case TERMKEY_TYPE_KEYSYM: add_symbol_key(out, key.code.sym, key.modifiers); break;
    default: break;  // mouse, reports and sequences unknown here: not keys
  }
}

// One whole sequence through libtermkey, which then holds nothing back. A key it leaves
// unfilled (it does so for some reports) keeps the type no key has, and is dropped.
void decode_sequence(const TerminalKeyDecoder* decoder, std::string_view sequence,
                     std::vector<TerminalInput>& out) {
  TermKey* termkey = decoder->termkey;
  termkey_push_bytes(termkey, sequence.data(), sequence.size());
  for (;;) {
    // A fresh key each round: a type left over from the round before would hide that libtermkey
    // did not fill this one.
    TermKeyKey key{};
    key.type = unfilled;
    if (termkey_getkey_force(termkey, &key) != TERMKEY_RES_KEY) return;
    if (key.type != unfilled) add_input(out, key, decoder->linux_console, is_key_event(sequence));
  }
}

}  // namespace

// The abstract instance has no file descriptor, so libtermkey sees only the bytes pushed to it.
// CONVERTKP has the keypad's keys reported as the plain characters they stand for. An unset or
// empty type counts as "dumb". The caller owns the result, which is null when libtermkey cannot be
// set up, and gives it back with free_key_decoder.
TerminalKeyDecoder* new_key_decoder(const char* term, bool utf8) {
  int flags = (utf8 ? TERMKEY_FLAG_UTF8 : TERMKEY_FLAG_RAW) | TERMKEY_FLAG_CONVERTKP;
  TermKey* termkey = termkey_new_abstract(term && *term ? term : "dumb", flags);
  if (!termkey) return nullptr;
  const bool linux_console = term && std::string_view(term).starts_with("linux");
  return new TerminalKeyDecoder{termkey, utf8, linux_console, {}};
}

void free_key_decoder(TerminalKeyDecoder* decoder) {
  if (!decoder) return;
  termkey_destroy(decoder->termkey);
  delete decoder;
}

int key_decoder_wait_ms(TerminalKeyDecoder* decoder) { return termkey_get_waittime(decoder->termkey); }

void feed_key_decoder(TerminalKeyDecoder* decoder, std::string_view bytes,
                      std::vector<TerminalInput>& out) {
  std::string& held = decoder->held;
  held.append(bytes);
  std::size_t at = 0;
  // The views point into held, so it must not change before the loop is done; the decoded part is
  // erased in one go afterwards. If the bytes are "a" and the first half of an arrow key's
  // sequence, "a" is decoded now and the half stays at the front of held, where the next call
  // appends the rest.
  for (Sequence sequence; at < held.size(); at += sequence.length) {
    sequence = first_sequence(std::string_view(held).substr(at), decoder->utf8);
    if (!sequence.complete) break;
    if (sequence.status) out.push_back(TerminalInput{InputKind::status_answer, Key{}});
    if (sequence.key) {
      decode_sequence(decoder, std::string_view(held).substr(at, sequence.length), out);
    }
  }
  held.erase(0, at);
}

bool take_pending_keys(TerminalKeyDecoder* decoder, bool force, std::vector<TerminalInput>& out) {
  std::string& held = decoder->held;
  // Without force nothing is decoded: the result only says whether a tail is held, so that the
  // caller can time its wait.
  if (!force) return !held.empty();
  // Its wait is over: what there is of the last sequence counts as all of it.
  for (std::size_t at = 0; at < held.size();) {
    Sequence sequence = first_sequence(std::string_view(held).substr(at), decoder->utf8);
    // A cut sequence that can be read as Alt with a character is taken as just its first two
    // bytes. The loop then goes on behind them, so later bytes of the cut sequence are decoded as
    // keys of their own.
    if (!sequence.complete && sequence.alt_if_cut) sequence = Sequence{2, true, true};
    if (sequence.status) out.push_back(TerminalInput{InputKind::status_answer, Key{}});
    if (sequence.key) {
      decode_sequence(decoder, std::string_view(held).substr(at, sequence.length), out);
    }
    at += sequence.length;
  }
  held.clear();
  return false;
}

std::vector<TerminalInput> decode_terminal_bytes(std::string_view bytes, const char* term,
                                                 bool utf8) {
  std::vector<TerminalInput> out;
  TerminalKeyDecoder* decoder = new_key_decoder(term, utf8);
  if (!decoder) return out;
  feed_key_decoder(decoder, bytes, out);
  // Nothing follows these bytes, so the tail is forced at once instead of waiting for more.
  take_pending_keys(decoder, true, out);
  free_key_decoder(decoder);
  return out;
}

bool locale_is_utf8() {
  const char* names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
  // The first variable that is set and not empty decides, in the order POSIX gives them:
  // LC_ALL=de_DE.ISO-8859-1 makes this false even when LANG names UTF-8.
  for (const char* name : names) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    std::string locale = value;
    if (locale == "C" || locale == "POSIX") return true;
    // Lower case lets one search find both "UTF-8" and "utf8"; only ASCII letters are changed.
    for (char& c : locale) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return locale.find("utf-8") != std::string::npos || locale.find("utf8") != std::string::npos;
  }
  return true;
}
