#include "faces/window/window_keys.h"

#include "faces/common/face_keys.h"
#include "screen/cp437.h"

namespace {

struct KeyOfSym {
  SDL_Keycode sym;
  Key key;
};

// Keys that give their character from key-down, since no text event comes for them.
constexpr KeyOfSym control_characters[] = {
    {SDLK_RETURN, {key_code::enter, 0}}, {SDLK_KP_ENTER, {key_code::enter, 0}},
    {SDLK_ESCAPE, {key_code::esc, 0}},   {SDLK_BACKSPACE, {key_code::backspace, 0}},
    {SDLK_TAB, {key_code::tab, 0}},
};

constexpr Key function_key(int number) { return Key{0, function_key_scan(number)}; }

// Keys without a character: code 0 and the PC scan code.
constexpr KeyOfSym keys_without_character[] = {
    {SDLK_UP, {0, scan_code::up}},         {SDLK_DOWN, {0, scan_code::down}},
    {SDLK_LEFT, {0, scan_code::left}},     {SDLK_RIGHT, {0, scan_code::right}},
    {SDLK_HOME, {0, scan_code::home}},     {SDLK_END, {0, scan_code::end}},
    {SDLK_PAGEUP, {0, scan_code::page_up}}, {SDLK_PAGEDOWN, {0, scan_code::page_down}},
    {SDLK_INSERT, {0, scan_code::insert}}, {SDLK_DELETE, {0, scan_code::del}},
    {SDLK_F1, function_key(1)},   {SDLK_F2, function_key(2)},   {SDLK_F3, function_key(3)},
    {SDLK_F4, function_key(4)},   {SDLK_F5, function_key(5)},   {SDLK_F6, function_key(6)},
    {SDLK_F7, function_key(7)},   {SDLK_F8, function_key(8)},   {SDLK_F9, function_key(9)},
    {SDLK_F10, function_key(10)}, {SDLK_F11, function_key(11)}, {SDLK_F12, function_key(12)},
};

// The keypad with NumLock off is a second set of cursor keys; with NumLock on its digits
// and point type text.
constexpr KeyOfSym keypad_cursor_keys[] = {
    {SDLK_KP_8, {0, scan_code::up}},       {SDLK_KP_2, {0, scan_code::down}},
    {SDLK_KP_4, {0, scan_code::left}},     {SDLK_KP_6, {0, scan_code::right}},
    {SDLK_KP_7, {0, scan_code::home}},     {SDLK_KP_1, {0, scan_code::end}},
    {SDLK_KP_9, {0, scan_code::page_up}},  {SDLK_KP_3, {0, scan_code::page_down}},
    {SDLK_KP_0, {0, scan_code::insert}},   {SDLK_KP_PERIOD, {0, scan_code::del}},
};

template <std::size_t n>
const Key* find_key(const KeyOfSym (&table)[n], SDL_Keycode sym) {
  for (const KeyOfSym& entry : table) {
    if (entry.sym == sym) return &entry.key;
  }
  return nullptr;
}

bool held(const SDL_Keysym& key, int modifiers) { return (key.mod & modifiers) != 0; }

constexpr std::uint16_t ctrl = KMOD_CTRL, alt = KMOD_ALT, shift = KMOD_SHIFT;

// In the order the margin and the keys' note give them. The faces' keys (a screenshot, a
// recording, pause, the speed) are decoded first from their table, faces/common/face_keys.h,
// the same in the terminal and the page, which also has the older keys named in
// brackets; their chords here are the keys named, which the tests hold to it. F1 alone,
// since Shift, Ctrl and Alt with it are keys of the program.
constexpr WindowKey window_key_table[] = {
    {WindowCommand::screenshot, "Shift+F8", "screenshot",
     "a screenshot, into the pictures folder (or Ctrl+F5)", {{{SDLK_F8, shift, 0, ctrl | alt}}}},
    {WindowCommand::record, "Shift+F9", "record",
     "starts and stops a recording (or Ctrl+Shift+F5, Ctrl+Alt+F5)", {{{SDLK_F9, shift, 0, ctrl | alt}}}},
    {WindowCommand::slower, "Ctrl+F11", "slower", "slower drawing, down to 1,000 points a second",
     {{{SDLK_F11, ctrl}}}},
    {WindowCommand::faster, "Ctrl+F12", "faster", "faster drawing, up to full speed",
     {{{SDLK_F12, ctrl}}}},
    {WindowCommand::pause, "Shift+F11", "pause",
     "pauses the program where it stands, and goes on (or Pause)", {{{SDLK_F11, shift, 0, ctrl | alt}}}},
    {WindowCommand::toggle_fullscreen, "Alt+Enter", "full screen", "the full screen, and back",
     {{{SDLK_RETURN, alt}, {SDLK_KP_ENTER, alt}}}},
    {WindowCommand::show_keys, "F1", "keys", "shows these keys, and hides them",
     {{{SDLK_F1, 0, 0, ctrl | alt | shift | KMOD_GUI}}}},
    // Ctrl+C stays the program's (a key at its prompt); with Shift, as terminals copy.
    {WindowCommand::copy, "Ctrl+Shift+C", "copy", "copies the screen and its link, to paste",
     {{{SDLK_c, ctrl, shift, alt}}}},
};

bool gives(const KeyChord& chord, const SDL_Keysym& key) {
  return chord.sym != SDLK_UNKNOWN && chord.sym == key.sym &&
         (chord.held == 0 || held(key, chord.held)) &&
         (chord.and_held == 0 || held(key, chord.and_held)) && !held(key, chord.not_held);
}

WindowCommand command_of(FaceCommand command) {
  switch (command) {
    case FaceCommand::slower: return WindowCommand::slower;
    case FaceCommand::faster: return WindowCommand::faster;
    case FaceCommand::screenshot: return WindowCommand::screenshot;
    case FaceCommand::record: return WindowCommand::record;
    case FaceCommand::pause: return WindowCommand::pause;
    case FaceCommand::drop_script: return WindowCommand::drop_script;
  }
  return WindowCommand::none;
}

// F1 to F12 by their number, Pause as 0; -1 for any other key.
int function_key_number(SDL_Keycode sym) {
  if (sym == SDLK_PAUSE) return 0;
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<int>(sym - SDLK_F1) + 1;
  return -1;
}

WindowCommand window_command(const SDL_Keysym& key) {
  const unsigned modifiers = (held(key, shift) ? held_keys::shift : 0u) |
                             (held(key, ctrl) ? held_keys::ctrl : 0u) |
                             (held(key, alt) ? held_keys::alt : 0u);
  FaceCommand command;
  const int number = function_key_number(key.sym);
  if (number >= 0 && face_key_command(number, modifiers, command)) return command_of(command);
  for (const WindowKey& entry : window_key_table) {
    for (const KeyChord& chord : entry.chords) {
      if (gives(chord, key)) return entry.command;
    }
  }
  return WindowCommand::none;
}

void add_key(DecodedEvent& decoded, Key key) { decoded.keys[decoded.count++] = key; }

// Ctrl with a letter (not AltGr, which some platforms report as Ctrl+Alt and which
// types a character of its own) gives the control codes 1 to 26.
bool is_control_letter(const SDL_Keysym& key) {
  return key.sym >= SDLK_a && key.sym <= SDLK_z && held(key, KMOD_CTRL) &&
         !held(key, KMOD_ALT | KMOD_MODE);
}

DecodedEvent decode_key_down(KeyDecoder& decoder, const SDL_KeyboardEvent& event) {
  DecodedEvent decoded;
  decoded.command = window_command(event.keysym);
  // A text event behind the copy key, where a platform sends one, is the same press.
  if (decoded.command == WindowCommand::copy) decoder.ctrl_letter = U'c';
  if (decoded.command != WindowCommand::none) {
    // Held down, the key repeats; the window acts on its first press only.
    if (event.repeat) decoded.command = WindowCommand::none;
    return decoded;
  }
  const SDL_Keysym& key = event.keysym;
  if (is_control_letter(key)) {
    add_key(decoded, Key{static_cast<std::uint8_t>(key.sym - SDLK_a + 1), 0});
    decoder.ctrl_letter = static_cast<char32_t>(key.sym);
    return decoded;
  }
  const Key* found = find_key(control_characters, key.sym);
  if (!found) found = find_key(keys_without_character, key.sym);
  if (!found && !held(key, KMOD_NUM)) found = find_key(keypad_cursor_keys, key.sym);
  if (found) add_key(decoded, *found);
  return decoded;
}

// One code point of valid UTF-8 (SDL's text events are), advancing text past it.
char32_t next_code_point(const char*& text) {
  auto lead = static_cast<unsigned char>(*text++);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  char32_t code_point = more == 0 ? lead : lead & (0x3F >> more);
  for (; more > 0 && (static_cast<unsigned char>(*text) & 0xC0) == 0x80; --more) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(*text++) & 0x3F);
  }
  return code_point;
}

bool is_ctrl_letter(char32_t letter, const char* text) {
  char32_t upper = letter - U'a' + U'A';
  return (static_cast<char32_t>(text[0]) == letter || static_cast<char32_t>(text[0]) == upper) &&
         text[1] == '\0';
}

DecodedEvent decode_text(const char* text) {
  DecodedEvent decoded;
  while (*text != '\0' && decoded.count < static_cast<int>(decoded.keys.size())) {
    int byte = unicode_to_cp437(next_code_point(text));
    add_key(decoded, Key{static_cast<std::uint8_t>(byte < 0 ? 0 : byte), 0});
  }
  return decoded;
}

}  // namespace

const std::span<const WindowKey> window_keys(window_key_table);

std::string keys_of(WindowCommand command) {
  for (const WindowKey& entry : window_key_table) {
    if (entry.command == command) return entry.keys;
  }
  return "";
}

DecodedEvent decode_key_event(KeyDecoder& decoder, const SDL_Event& event) {
  char32_t ctrl_letter = decoder.ctrl_letter;
  decoder.ctrl_letter = 0;
  if (event.type == SDL_KEYDOWN) return decode_key_down(decoder, event.key);
  if (event.type != SDL_TEXTINPUT) return DecodedEvent{};
  if (ctrl_letter != 0 && is_ctrl_letter(ctrl_letter, event.text.text)) return DecodedEvent{};
  return decode_text(event.text.text);
}
