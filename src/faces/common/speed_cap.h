#pragma once
// The cap on points per second that Ctrl+F11 and Ctrl+F12 step down and up in every face
// that a person sees: full speed, then 1,000,000, 100,000, 10,000 and 1,000. The cap can
// also be set to any positive number (vorelint --speed), which is a step of its own from
// then on: the keys step to the next step below or above, and come back to it. A face
// looks at the clock every polls_per_look() polls and holds the drawing until the points
// polled since are due.
#include <chrono>
#include <string>

using PaceClock = std::chrono::steady_clock;

// The lowest and highest cap that can be set.
constexpr double lowest_speed_cap = 0.001;
constexpr double highest_speed_cap = 1e9;

struct SpeedCap {
  double cap = 0;     // points per second; 0: full speed
  double chosen = 0;  // the cap set (vorelint --speed), a step of its own beside the others; 0: none
  PaceClock::time_point due;  // when the points polled since the pace started are due
};

// Points per second, lowest_speed_cap to highest_speed_cap, or 0 for full speed.
void set_speed_cap(SpeedCap& speed, double points_per_second);
void slow_down(SpeedCap& speed);
void speed_up(SpeedCap& speed);
// "VORELINT", with the cap when there is one: "VORELINT - 10,000 points per second".
std::string speed_title(const SpeedCap& speed);

// How many polls go by between two looks at the clock: a millisecond's points under a
// cap, so that the rate holds to the millisecond, and at full speed seldom enough that a
// poll costs next to nothing.
int polls_per_look(const SpeedCap& speed);
// Forgets the points before a wait for a key, so that the drawing does not hurry to catch up.
void restart_pace(SpeedCap& speed, PaceClock::time_point now);
// When the points polled since the last look are due under the cap: now at full speed,
// and now again when the drawing is far behind (the program was busy elsewhere).
PaceClock::time_point points_due(SpeedCap& speed, int points, PaceClock::time_point now);
// Whether the points found due at `due` are still to be waited for: not once then has
// come, nor once the pace has started again (a wait, a pause, a new cap).
bool points_pending(const SpeedCap& speed, PaceClock::time_point due, PaceClock::time_point now);
