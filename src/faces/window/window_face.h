#pragma once
// The window that shows the screen to a person and feeds the key queue from the keyboard.
// Closing the window ends the program at once with status 0; SIGINT and SIGTERM end it
// with 128 + the signal. At QUIT the closing screen is written to the terminal the
// program was started from, or, from a launcher, shown in the window until a key.
#include "faces/common/face_commands.h"
#include "screen/face.h"

namespace exit_reason {
constexpr ExitReason window_closed = "window_closed";  // by the person, or the desktop
}

struct WindowOptions {
  int scale = 0;            // the window's size in whole steps of 640 x 480; 0: the largest that fits
  bool fullscreen = false;  // starts on the full screen (Alt+Enter goes back to the window)
};

// Opens the window and makes it the face in use, with the loop and the captures of `common`
// (which must last until the run has ended); false, with the cause on stderr, when there
// is no display.
bool open_window(FaceCommon& common, const WindowOptions& options = {});

// Shows the screen as it stands now.
void show_window();
// Converts the screen into the window's texture, as showing it does when it changed.
void upload_frame();
