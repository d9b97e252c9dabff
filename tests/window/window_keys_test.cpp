// The window's key events as the program's keys, decoded without a window.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "faces/window/window_keys.h"

namespace {

// Starts from a zeroed event and fills in only the type, state, repeat flag, keycode and
// modifiers. The scancode, timestamp and window number stay 0, so the results expected below rest
// on the keycode and modifiers, never on a physical key position.
SDL_Event key_down(SDL_Keycode sym, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.repeat = repeat ? 1 : 0;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = modifiers;
  return event;
}

// Built from a key-down so that both carry the same keycode; the type and the state must then both
// be overwritten. The modifiers are always KMOD_NONE, even for the release of a key pressed with
// Ctrl or Alt, as if the modifier had been let go first.
SDL_Event key_up(SDL_Keycode sym) {
  SDL_Event event = key_down(sym);
  event.type = SDL_KEYUP;
  event.key.state = SDL_RELEASED;
  return event;
}

// std::string::copy writes no terminator: the zeroed event supplies it, and the limit of one byte
// less than the array keeps that last zero. Text longer than that would be cut without notice,
// possibly inside a UTF-8 character.
SDL_Event text_input(const std::string& utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  utf8.copy(event.text.text, sizeof event.text.text - 1);
  return event;
}

// Keys and commands are gathered in separate lists, each in the order of the events. How a key and
// a command were ordered relative to each other is not kept.
struct Decoded {
  std::vector<Key> keys;
  std::vector<WindowCommand> commands;
};

// The keys and commands of a sequence of events, through one decoder as the window has.
Decoded decode(std::initializer_list<SDL_Event> events) {
  // One decoder serves the whole sequence because a text event can depend on the key-down before
  // it, as with Ctrl+C followed by the text "c". A new one for each call keeps one case from
  // influencing the next.
  KeyDecoder decoder;
  Decoded decoded;
  for (const SDL_Event& event : events) {
    DecodedEvent one = decode_key_event(decoder, event);
    // Only the first count entries belong to this event. A single text event can give several, so
    // "aüb" adds three keys here.
    decoded.keys.insert(decoded.keys.end(), one.keys.begin(), one.keys.begin() + one.count);
    // Leaving out none lets a test read an empty list as "no command was given".
    if (one.command != WindowCommand::none) decoded.commands.push_back(one.command);
  }
  return decoded;
}

// Writes codes as numbers, since many are control characters or 0: Enter and then Up print as
// "{13,0} {0,72} ".
std::string describe(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    text += "{" + std::to_string(key.code) + "," + std::to_string(key.scan) + "} ";
  }
  return text.empty() ? "none" : text;
}

::testing::AssertionResult gives(const Decoded& decoded, std::vector<Key> expected) {
  // The sizes are compared first, and the loop stops once same is false, so a list shorter than
  // expected is never indexed past its end.
  bool same = decoded.keys.size() == expected.size();
  for (std::size_t i = 0; same && i < expected.size(); ++i) {
    same = decoded.keys[i].code == expected[i].code && decoded.keys[i].scan == expected[i].scan;
  }
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "keys " << describe(decoded.keys) << ", expected " << describe(expected);
}

// One key-down and what it must give by itself; an empty keys list means that the event gives
// nothing.
struct KeyDownCase {
  const char* name;
  SDL_Keycode sym;
  Uint16 modifiers;
  std::vector<Key> keys;
};

// A key-down by itself: the keys that type no text give their key at once, the others
// nothing (their character comes with the text event).
const KeyDownCase key_down_cases[] = {
    {"Enter", SDLK_RETURN, KMOD_NONE, {{13, 0}}},
    {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, {{13, 0}}},
    {"Esc", SDLK_ESCAPE, KMOD_NONE, {{27, 0}}},
    {"Backspace", SDLK_BACKSPACE, KMOD_NONE, {{8, 0}}},
    {"Tab", SDLK_TAB, KMOD_NONE, {{9, 0}}},
    {"Ctrl+A", SDLK_a, KMOD_LCTRL, {{1, 0}}},
    {"Ctrl+C", SDLK_c, KMOD_RCTRL, {{3, 0}}},
    {"Ctrl+Shift+D", SDLK_d, KMOD_RCTRL | KMOD_LSHIFT, {{4, 0}}},
    {"Ctrl+Z", SDLK_z, KMOD_LCTRL, {{26, 0}}},
    {"Ctrl+Alt+Q (AltGr types a character)", SDLK_q, KMOD_LCTRL | KMOD_RALT, {}},
    {"Ctrl+8", SDLK_8, KMOD_LCTRL, {}},
    {"up", SDLK_UP, KMOD_NONE, {{0, 72}}},
    {"down", SDLK_DOWN, KMOD_NONE, {{0, 80}}},
    {"left", SDLK_LEFT, KMOD_NONE, {{0, 75}}},
    {"right", SDLK_RIGHT, KMOD_NONE, {{0, 77}}},
    {"Home", SDLK_HOME, KMOD_NONE, {{0, 71}}},
    {"End", SDLK_END, KMOD_NONE, {{0, 79}}},
    {"PgUp", SDLK_PAGEUP, KMOD_NONE, {{0, 73}}},
    {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, {{0, 81}}},
    {"Ins", SDLK_INSERT, KMOD_NONE, {{0, 82}}},
    {"Del", SDLK_DELETE, KMOD_NONE, {{0, 83}}},
    {"Shift+F1 (F1 alone is the window's)", SDLK_F1, KMOD_LSHIFT, {{0, 59}}},
    {"Ctrl+F1", SDLK_F1, KMOD_LCTRL, {{0, 59}}},
    {"F5", SDLK_F5, KMOD_NONE, {{0, 63}}},
    {"F10", SDLK_F10, KMOD_NONE, {{0, 68}}},
    {"keypad 8, NumLock off", SDLK_KP_8, KMOD_NONE, {{0, 72}}},
    {"keypad 2, NumLock off", SDLK_KP_2, KMOD_NONE, {{0, 80}}},
    {"keypad 4, NumLock off", SDLK_KP_4, KMOD_NONE, {{0, 75}}},
    {"keypad 6, NumLock off", SDLK_KP_6, KMOD_NONE, {{0, 77}}},
    {"keypad point, NumLock off", SDLK_KP_PERIOD, KMOD_NONE, {{0, 83}}},
    {"keypad 8, NumLock on", SDLK_KP_8, KMOD_NUM, {}},
    {"keypad +", SDLK_KP_PLUS, KMOD_NONE, {}},
    {"keypad -", SDLK_KP_MINUS, KMOD_NUM, {}},
    {"letter", SDLK_n, KMOD_NONE, {}},
    {"digit", SDLK_6, KMOD_NONE, {}},
    {"+ of the main keys", SDLK_PLUS, KMOD_LSHIFT, {}},
    {"Alt+letter", SDLK_x, KMOD_LALT, {}},
    {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, {}},
    {"NumLock alone", SDLK_NUMLOCKCLEAR, KMOD_NONE, {}},
};

// Each row goes through a decoder of its own, with neither a text event nor a key-up behind it. A
// key that waits for its text therefore shows up as an empty list.
TEST(WindowKeys, KeyDownGivesOnlyTheKeysThatTypeNoText) {
  for (const KeyDownCase& c : key_down_cases) {
    EXPECT_TRUE(gives(decode({key_down(c.sym, c.modifiers)}), c.keys)) << c.name;
  }
}

TEST(WindowKeys, AutoRepeatGivesRepeatedPresses) {
  // The repeat flag must not suppress arrows: one press and two repeats give three keys.
  EXPECT_TRUE(gives(decode({key_down(SDLK_UP), key_down(SDLK_UP, KMOD_NONE, true),
                            key_down(SDLK_UP, KMOD_NONE, true)}),
                    {{0, 72}, {0, 72}, {0, 72}}));
  // For a key that types, the repeats come from the text events. Two key-downs and two texts give
  // two keys, not four.
  EXPECT_TRUE(gives(decode({key_down(SDLK_8), text_input("8"),
                            key_down(SDLK_8, KMOD_NONE, true), text_input("8")}),
                    {{'8', 0}, {'8', 0}}));
}

// The text is UTF-8, and keys holds one entry for each character, not for each byte: é is two
// bytes and gives the single code 0x82, while the four bytes of the emoji give a single code 0.
struct TextCase {
  const char* text;
  std::vector<Key> keys;
};

// Text events in Unicode, as code page 437 bytes; a character it lacks is code 0.
const TextCase text_cases[] = {
    {"+", {{'+', 0}}},
    {"-", {{'-', 0}}},
    {"N", {{'N', 0}}},
    {"n", {{'n', 0}}},
    {" ", {{' ', 0}}},
    {"\xC3\xA9", {{0x82, 0}}},                  // é
    {"\xC2\xBD", {{0xAB, 0}}},                  // ½
    {"\xE2\x96\x91", {{0xB0, 0}}},              // ░
    {"\xE2\x82\xAC", {{0, 0}}},                 // € is not in the code page
    {"\xF0\x9F\x98\x80", {{0, 0}}},             // nor is an emoji
    {"a\xC3\xBC" "b", {{'a', 0}, {0x81, 0}, {'b', 0}}},  // aüb from an input method
};

// The text events come without a key-down before them, as text from an input method can, and must
// still give their keys.
TEST(WindowKeys, TextGivesItsCharactersInCodePage437) {
  for (const TextCase& c : text_cases) {
    EXPECT_TRUE(gives(decode({text_input(c.text)}), c.keys)) << c.text;
  }
}

// A press as SDL sends it: key-down, text (for keys that type), key-up. Each press gives
// exactly one key.
TEST(WindowKeys, EveryPressGivesOneKeyWhetherOrNotItTypesText) {
  // Five presses, five keys: 6, + and the keypad's 8 come from their text events, Enter and Down
  // from their key-downs. The keypad's 8 has no key-up here, and the Down after it still gives its
  // key.
  EXPECT_TRUE(gives(decode({key_down(SDLK_6), text_input("6"), key_up(SDLK_6),
                            key_down(SDLK_RETURN), key_up(SDLK_RETURN),
                            key_down(SDLK_KP_PLUS, KMOD_NUM), text_input("+"),
                            key_up(SDLK_KP_PLUS), key_down(SDLK_KP_8, KMOD_NUM),
                            text_input("8"), key_down(SDLK_DOWN), key_up(SDLK_DOWN)}),
                    {{'6', 0}, {13, 0}, {'+', 0}, {'8', 0}, {0, 80}}));
}

TEST(WindowKeys, CtrlLetterIsNotDoubledByATextEventOfTheSamePress) {
  // Where the platform sends the letter as text as well.
  EXPECT_TRUE(gives(decode({key_down(SDLK_c, KMOD_LCTRL), text_input("c"), key_up(SDLK_c)}),
                    {{3, 0}}));
  EXPECT_TRUE(gives(decode({key_down(SDLK_d, KMOD_LCTRL | KMOD_LSHIFT), text_input("D")}),
                    {{4, 0}}));
  // Nor is the copy key (Ctrl+Shift+C), which gives no key at all.
  EXPECT_TRUE(gives(decode({key_down(SDLK_c, KMOD_LCTRL | KMOD_LSHIFT), text_input("C")}), {}));
  // The same letter typed again afterwards is a press of its own.
  EXPECT_TRUE(gives(decode({key_down(SDLK_c, KMOD_LCTRL), key_up(SDLK_c), key_down(SDLK_c),
                            text_input("c")}),
                    {{3, 0}, {'c', 0}}));
  // Other text right behind it is not the same press.
  EXPECT_TRUE(gives(decode({key_down(SDLK_c, KMOD_LCTRL), text_input("x")}),
                    {{3, 0}, {'x', 0}}));
}

// A key-down with its modifiers and the one command it must give.
struct CommandCase {
  const char* name;
  SDL_Keycode sym;
  Uint16 modifiers;
  WindowCommand command;
};

const CommandCase command_cases[] = {
    {"Alt+Enter", SDLK_RETURN, KMOD_LALT, WindowCommand::toggle_fullscreen},
    {"right Alt+keypad Enter", SDLK_KP_ENTER, KMOD_RALT | KMOD_NUM,
     WindowCommand::toggle_fullscreen},
    {"Ctrl+F11", SDLK_F11, KMOD_LCTRL, WindowCommand::slower},
    {"Ctrl+F12", SDLK_F12, KMOD_RCTRL, WindowCommand::faster},
    {"Ctrl+F5", SDLK_F5, KMOD_LCTRL, WindowCommand::screenshot},
    {"Ctrl+Alt+F5", SDLK_F5, KMOD_LCTRL | KMOD_LALT, WindowCommand::record},
    {"Ctrl+Shift+F5", SDLK_F5, KMOD_RCTRL | KMOD_LSHIFT, WindowCommand::record},
    {"Pause", SDLK_PAUSE, KMOD_NONE, WindowCommand::pause},
    {"Alt+Pause", SDLK_PAUSE, KMOD_LALT, WindowCommand::pause},
    {"Shift+F8", SDLK_F8, KMOD_LSHIFT, WindowCommand::screenshot},
    {"Shift+F9", SDLK_F9, KMOD_RSHIFT, WindowCommand::record},
    {"Shift+F11", SDLK_F11, KMOD_LSHIFT, WindowCommand::pause},
    {"F1", SDLK_F1, KMOD_NONE, WindowCommand::show_keys},
    {"F1 with NumLock and CapsLock", SDLK_F1, KMOD_NUM | KMOD_CAPS, WindowCommand::show_keys},
    {"Ctrl+Shift+C", SDLK_c, KMOD_RCTRL | KMOD_LSHIFT, WindowCommand::copy},
};

// Every row of the window's keys is decoded as its command from its first press, and the
// keys the rows name are the window's only commands.
TEST(WindowKeys, EachKeyOfTheWindowsTableGivesItsCommand) {
  for (const WindowKey& key : window_keys) {
    ASSERT_NE(key.chords[0].sym, SDLK_UNKNOWN) << key.keys;
    for (const KeyChord& chord : key.chords) {
      if (chord.sym == SDLK_UNKNOWN) continue;
      std::uint16_t modifiers = 0;
      for (std::uint16_t group : {chord.held, chord.and_held}) {
        if (group != 0) modifiers |= group & -group;  // one key of the group: its lowest bit
      }
      const Decoded decoded = decode({key_down(chord.sym, modifiers)});
      EXPECT_EQ(decoded.commands, std::vector<WindowCommand>{key.command}) << key.keys;
      EXPECT_TRUE(gives(decoded, {})) << key.keys;
    }
    EXPECT_EQ(keys_of(key.command), key.keys);
  }
  for (const CommandCase& c : command_cases) {
    bool listed = false;
    for (const WindowKey& key : window_keys) listed = listed || key.command == c.command;
    EXPECT_TRUE(listed) << c.name << " is not in the window's keys";
  }
}

TEST(WindowKeys, WindowCommandsNeverReachTheProgram) {
  for (const CommandCase& c : command_cases) {
    // The key-up is included because a release must neither give a key nor repeat the command.
    Decoded decoded = decode({key_down(c.sym, c.modifiers), key_up(c.sym)});
    EXPECT_TRUE(gives(decoded, {})) << c.name;
    EXPECT_EQ(decoded.commands, std::vector<WindowCommand>{c.command}) << c.name;
    // Held down, the key repeats: the command acts once, and no repeat reaches the program.
    decoded = decode({key_down(c.sym, c.modifiers), key_down(c.sym, c.modifiers, true),
                      key_down(c.sym, c.modifiers, true)});
    EXPECT_TRUE(gives(decoded, {})) << c.name;
    // Comparing the whole list checks the number as well as the kind: three key-downs, two of them
    // repeats, leave one entry.
    EXPECT_EQ(decoded.commands, std::vector<WindowCommand>{c.command}) << c.name;
  }
}

TEST(WindowKeys, EnterF5F11AndF12WithoutTheirModifiersAreKeys) {
  Decoded decoded = decode({key_down(SDLK_RETURN), key_down(SDLK_F11),
                            key_down(SDLK_F12, KMOD_LSHIFT), key_down(SDLK_F5, KMOD_LALT),
                            key_down(SDLK_F10, KMOD_LSHIFT), key_down(SDLK_F8, KMOD_LCTRL | KMOD_LSHIFT)});
  EXPECT_TRUE(gives(decoded, {{13, 0}, {0, 133}, {0, 134}, {0, 63}, {0, 68}, {0, 66}}));
  EXPECT_TRUE(decoded.commands.empty());
}

}  // namespace
