#pragma once
// The window's key events as the program's keys. A key press that types a character
// comes twice from SDL, as a key-down event and then as a text event; the character is
// taken from the text event (the user's layout, the keypad with NumLock on), so key-down
// gives a key only for the keys that type nothing: Enter, Esc, Backspace, Tab,
// Ctrl+letter, the cursor and function keys. Alt+Enter, Ctrl+F11, Ctrl+F12, Ctrl+F5,
// Ctrl+Alt+F5 (also Ctrl+Shift+F5, where the desktop keeps Ctrl+Alt+F5 for switching to a
// console) and Pause belong to the window and never reach the program.
#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>

#include "screen/face.h"

enum class WindowCommand { none, toggle_fullscreen, slower, faster, screenshot, record, pause };

// The command and the keys of one event, the keys in the order they were typed.
struct DecodedEvent {
  WindowCommand command = WindowCommand::none;
  int count = 0;
  std::array<Key, SDL_TEXTINPUTEVENT_TEXT_SIZE> keys{};
};

// What the decoding keeps from one event to the next: the letter of a Ctrl+letter press,
// since a text event right behind it (where a platform sends one) is the same press.
struct KeyDecoder {
  char32_t ctrl_letter = 0;
};

// Events other than key-down and text input give nothing.
DecodedEvent decode_key_event(KeyDecoder& decoder, const SDL_Event& event);
