#pragma once
// The window's picture: the screen uploaded into the texture and presented with the
// window's notes, the display's refresh rate and the title.
#include "faces/window/window_state.h"

// A texture for the frame (again, after the renderer lost it); false when none is had.
bool make_texture(WindowState& face);
void read_refresh_rate(WindowState& face);
// The screen converted into the texture, with blinking characters shown or hidden.
void upload(WindowState& face, bool blink_visible);
// Draws the window afresh when anything in it changed: the screen, the phase of a
// blinking text screen, or the window itself.
void show_if_changed(WindowState& face);
void show_title(WindowState& face);
