#pragma once
// Faults of the X display after the window is open: the X server gone, the window
// destroyed by another program. Xlib would print its own unprefixed message and end the
// program; these handlers say what happened, prefixed, finish a recording that runs, and
// end it with status 1 as Xlib does.
void watch_x11_faults(const char* display_name);
