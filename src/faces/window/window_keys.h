#pragma once
// The window's key events as the program's keys. A key press that types a character
// comes twice from SDL, as a key-down event and then as a text event; the character is
// taken from the text event (the user's layout, the keypad with NumLock on), so key-down
// gives a key only for the keys that type nothing: Enter, Esc, Backspace, Tab,
// Ctrl+letter, the cursor and function keys. The keys of window_keys (the faces' keys of
// faces/common/face_keys.h: the speed, a screenshot, a recording, pause, the rest of a
// script typed at the start dropped; and Alt+Enter, F1) belong to the window and never
// reach the program.
#include <SDL2/SDL_events.h>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "screen/face.h"

enum class WindowCommand { none, toggle_fullscreen, slower, faster, screenshot, record, pause, show_keys,
                           drop_script, copy };

// A press that gives a window's command: its key with one of the modifiers of `held` (any
// or none where 0) and one of `and_held` where that is set, and none of `not_held`.
struct KeyChord {
  SDL_Keycode sym = SDLK_UNKNOWN;  // unused where unknown
  std::uint16_t held = 0;
  std::uint16_t and_held = 0;
  std::uint16_t not_held = 0;
};

// The window's own keys, one row each: the presses that give the command, and what the
// title, the margin and the keys' note (F1) say of it. Everything that names a key of the
// window takes it from here.
struct WindowKey {
  WindowCommand command;
  const char* keys;   // as a person reads them: "Ctrl+Shift+F5"
  const char* brief;  // in the margin, behind the keys: "record"
  const char* what;   // in the keys' note: "starts and stops a recording"
  std::array<KeyChord, 2> chords;
};
extern const std::span<const WindowKey> window_keys;

// The keys that give a command, as a person reads them: "F1".
std::string keys_of(WindowCommand command);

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
