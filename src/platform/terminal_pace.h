#pragma once
// The cap on points a second that Ctrl+F11 and Ctrl+F12 step down and up in the terminal:
// full speed, 1,000,000, 100,000, 10,000, 1,000.
#include <chrono>
#include <string>

using PaceClock = std::chrono::steady_clock;

void step_cap_down();
void step_cap_up();
std::string cap_title();  // "VORELINT", with the cap when there is one

// How many polls go by between two looks at the clock: often enough to hold the cap to
// the millisecond, seldom enough at full speed that a poll costs next to nothing.
int polls_per_look();
// Forgets the points before a wait for a key, so that drawing does not hurry to catch up.
void restart_pace(PaceClock::time_point now);
// When the points polled since the last look are due under the cap (now when there is none).
PaceClock::time_point points_due(int points, PaceClock::time_point now);
