#pragma once
// The screen on the desktop's clipboard (the window's copy key): the PNG file of the
// screen as the picture tool writes it, with its keys and its words, and its link
// (index.html#keys=…) beside it, one clipboard item of both types. On an X display a
// connection of the window's own owns the CLIPBOARD selection and answers for both on a
// thread of its own, by the selection protocol (Xlib: TARGETS, image/png, UTF8_STRING,
// text/plain, STRING, TEXT), while the program draws or waits; elsewhere (Wayland) SDL's
// clipboard takes the link alone. What is copied lasts while the window is open, or
// until another program takes the clipboard.
#include <string>

#include "faces/window/window_state.h"

// Copies the screen as it stands; gives the note that says what was copied.
std::string copy_screen(WindowState& face);
// Gives the clipboard up, and ends its thread.
void close_clipboard(WindowState& face);
