#pragma once
// The keys of the faces a person sees (the window, the terminal, the page), in one table:
// what each face decodes from its own key events, and what titles and help name. None of
// them ever reaches the program.
//
// Each command has a key that no common terminal, terminal multiplexer or desktop takes
// for itself: Shift with F8, F9 and F11 (docs/TERMINAL.md lists what was checked). The
// older keys stay, for where they arrive: Ctrl+F5, which Xfce takes for its fifth
// workspace; Ctrl+Alt+F5, which X servers take for the fifth console; Ctrl+Shift+F5,
// kitty's "reload kitty.conf"; and Pause, which xterm does not send and mlterm takes for
// its reset. Shift+F10 is left alone: GTK's terminals open their menu with it.
#include <cstdint>

#include "faces/common/face_commands.h"

// The modifiers of a function key, as a set.
namespace held_keys {
constexpr unsigned shift = 1, ctrl = 2, alt = 4;
}

enum class FaceKeyMatch { exactly, at_least };

struct FaceKey {
  int function_key;  // F1 to F12; 0: the Pause key
  unsigned modifiers;
  FaceKeyMatch match;
  FaceCommand command;
};

// In the order in which they are tried: the first that matches gives the command.
inline constexpr FaceKey face_keys[] = {
    {11, held_keys::ctrl, FaceKeyMatch::at_least, FaceCommand::slower},
    {12, held_keys::ctrl, FaceKeyMatch::at_least, FaceCommand::faster},
    {5, held_keys::ctrl | held_keys::alt, FaceKeyMatch::at_least, FaceCommand::record},
    {5, held_keys::ctrl | held_keys::shift, FaceKeyMatch::at_least, FaceCommand::record},
    {5, held_keys::ctrl, FaceKeyMatch::at_least, FaceCommand::screenshot},
    {8, held_keys::shift, FaceKeyMatch::exactly, FaceCommand::screenshot},
    {9, held_keys::shift, FaceKeyMatch::exactly, FaceCommand::record},
    {11, held_keys::shift, FaceKeyMatch::exactly, FaceCommand::pause},
    {0, 0, FaceKeyMatch::at_least, FaceCommand::pause},  // Pause, also Alt+Pause
    // While the keys given at the start are typed (vorelint --keys, --keys-from), the rest
    // of them dropped; the page has a button for it.
    {8, held_keys::ctrl, FaceKeyMatch::exactly, FaceCommand::drop_script},
};

// The command of function key `number` (0: Pause) with these modifiers held; false for a
// key of the program.
constexpr bool face_key_command(int number, unsigned modifiers, FaceCommand& command) {
  for (const FaceKey& key : face_keys) {
    const bool held = key.match == FaceKeyMatch::exactly ? modifiers == key.modifiers
                                                         : (modifiers & key.modifiers) == key.modifiers;
    if (key.function_key == number && held) {
      command = key.command;
      return true;
    }
  }
  return false;
}

// The keys as titles and help name them: the ones that arrive everywhere first.
inline constexpr char screenshot_keys[] = "Shift+F8 or Ctrl+F5";
inline constexpr char record_keys[] = "Shift+F9 or Ctrl+Shift+F5";
inline constexpr char pause_keys[] = "Shift+F11 or Pause";
inline constexpr char speed_keys[] = "Ctrl+F11/F12";
inline constexpr char drop_script_keys[] = "Ctrl+F8";
