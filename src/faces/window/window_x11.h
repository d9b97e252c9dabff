#pragma once
// The X display beside SDL: its faults, and what the desktop says of itself.
#include <SDL2/SDL_video.h>

#include <string>

// Faults of the X display once SDL has it: the X server gone, the window destroyed by
// another program. Set before SDL starts its video, so that SDL's own handler hands its
// faults on to these, and gives these back (not Xlib's, which would end the program with
// status 1 before a recording is finished) when it ends. Xlib would print its own unprefixed message and end the
// program; these handlers say what happened, prefixed, finish a recording that runs, and
// end it with status 1 as Xlib does (finish_captures gives the status).
void watch_x11_faults(const char* display_name, int (*finish_captures)(int status));

// A connection of the window's own to the display whose errors are not the window's (a
// client gone before the clipboard's answer): they are let pass.
struct _XDisplay;  // Xlib's Display, whose header's Screen is not the program's
void ignore_x11_errors_of(_XDisplay* connection);
// Whether that connection was lost: its thread then stays for good in Xlib's handler (the
// window's connection tells the loss of the display), never to be joined.
bool ignored_x11_connection_lost();

// The window is being closed: faults of its requests from then on are passed over.
void closing_x11_window();

// Whether the window is on an X display (SDL's x11 driver).
bool on_x11(SDL_Window* window);
// Whether a window manager runs on the window's X display (it names itself on the root
// window): without one, nothing frames the window nor makes it full screen.
bool x11_window_manager(SDL_Window* window);
// The X resources of the window's display (xrdb's, with Xft.dpi), or "".
std::string x11_resources(SDL_Window* window);
