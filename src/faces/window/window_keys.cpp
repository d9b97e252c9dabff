#include "faces/window/window_keys.h"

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

WindowCommand window_command(const SDL_Keysym& key) {
  bool enter = key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER;
  if (enter && held(key, KMOD_ALT)) return WindowCommand::toggle_fullscreen;
  if (key.sym == SDLK_F11 && held(key, KMOD_CTRL)) return WindowCommand::slower;
  if (key.sym == SDLK_F12 && held(key, KMOD_CTRL)) return WindowCommand::faster;
  if (key.sym == SDLK_F5 && held(key, KMOD_CTRL)) {
    return held(key, KMOD_ALT | KMOD_SHIFT) ? WindowCommand::record : WindowCommand::screenshot;
  }
  if (key.sym == SDLK_PAUSE) return WindowCommand::pause;  // also Alt+Pause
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

DecodedEvent decode_key_event(KeyDecoder& decoder, const SDL_Event& event) {
  char32_t ctrl_letter = decoder.ctrl_letter;
  decoder.ctrl_letter = 0;
  if (event.type == SDL_KEYDOWN) return decode_key_down(decoder, event.key);
  if (event.type != SDL_TEXTINPUT) return DecodedEvent{};
  if (ctrl_letter != 0 && is_ctrl_letter(ctrl_letter, event.text.text)) return DecodedEvent{};
  return decode_text(event.text.text);
}
