#pragma once
// The CLIPBOARD selection of an X display owned by a connection of its own, answered on a
// thread of its own by the selection protocol (ICCCM): TARGETS, image/png, and the link
// as UTF8_STRING, text/plain;charset=utf-8, text/plain, STRING and TEXT. Apart from the
// program's own headers, whose Screen is not Xlib's.
#include <string>

struct X11Clipboard;

// Opens the connection (the display of DISPLAY, as SDL's) and starts its thread; null
// where there is no display.
X11Clipboard* open_x11_clipboard();
// Takes the clipboard with these, the one before given up.
void offer_on_x11_clipboard(X11Clipboard& clipboard, std::string png, std::string link);
// Gives the clipboard up and ends the thread.
void close_x11_clipboard(X11Clipboard* clipboard);
