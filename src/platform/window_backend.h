#pragma once
// The window that shows the screen to a person and feeds the key queue from the keyboard.
// Closing the window ends the program at once with status 0; SIGINT and SIGTERM end it
// with 128 + the signal.

// Opens the window; false, with the cause on stderr, when there is no display.
bool open_window();
void close_window();

// The backend's side of read_key and poll_key.
void window_wait_for_key();
void window_poll();

// Shows the screen as it stands now.
void show_window();

// Converts the screen into the window's texture, as showing it does when it changed.
void upload_frame();
