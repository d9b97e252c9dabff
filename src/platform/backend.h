#pragma once
// The seam between the program and what shows the screen and feeds the keys. The
// backend in use is chosen once, before the program starts.
enum class Backend { memory, window, terminal };

extern Backend backend;

// Returns once the key queue holds a key. Shows the screen first where there is one.
void backend_wait_for_key();
// Lets the backend queue the keys that are due now; never waits.
void backend_poll();
// True when nobody sits at the keyboard: an error stop then waits for no key.
bool backend_unattended();
