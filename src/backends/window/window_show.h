#pragma once
// The window's picture: the screen uploaded into the texture and presented with the
// window's notes, the display's refresh rate and the title.
#include "backends/window/window_face.h"

// A texture for the frame (again, after the renderer lost it); false when none is had.
bool make_texture(WindowFace& face);
void read_refresh_rate(WindowFace& face);
// The screen converted into the texture, with blinking characters shown or hidden.
void upload(WindowFace& face, bool blink_visible);
// Draws the window afresh when anything in it changed: the screen, the phase of a
// blinking text screen, or the window itself.
void show_if_changed(WindowFace& face);
void show_title(WindowFace& face);
