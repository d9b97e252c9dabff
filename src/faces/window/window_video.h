#pragma once
// SDL's video on the display the environment names, and the window on it.
#include <string>

#include "faces/window/window_face.h"
#include "faces/window/window_state.h"

// Starts SDL's video and opens the window, its renderer and its texture; false, with the
// cause on stderr and SDL closed again, when there is no display or no window.
bool open_sdl_window(WindowState& face, const WindowOptions& options);
// Closes the window and SDL.
void close_sdl_window(WindowState& face);
