#pragma once
// The cap on points per second that Ctrl+F11 and Ctrl+F12 step down and up: full speed,
// 1,000,000, 100,000, 10,000, 1,000. The cap delays the keyboard poll after a point.
#include <string>

void slow_down();
void speed_up();
bool speed_capped();
std::string window_title();  // "VORELINT", with the cap when there is one

// Waits until the time of this point under the cap; called after every point while the
// cap is on.
void pace_point();
// Forgets the points before a wait for a key, so that drawing does not hurry to catch up.
void restart_pace();
