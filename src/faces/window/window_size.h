#pragma once
// The window's size: opened at the largest whole scale of 640 x 480 that fits the usable
// screen with its frame, never smaller than 1x; and the full screen, which without a
// window manager the window takes by covering the display itself.
#include "faces/window/window_face.h"
#include "faces/window/window_state.h"

// Sizes and places the window, still hidden, as the options ask; a scale asked for that
// does not fit is made to fit and said on stderr; where even 1x does not fit with its
// frame, it opens on the full screen, and says so.
void size_window(WindowState& face, const WindowOptions& options);
// Alt+Enter: the full screen, noted with how to leave it, or back to the window as it was.
void toggle_fullscreen(WindowState& face);
bool full_screen(const WindowState& face);
