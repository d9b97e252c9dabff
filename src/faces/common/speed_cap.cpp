#include "faces/common/speed_cap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <vector>

namespace {

constexpr double steps[] = {1'000'000, 100'000, 10'000, 1'000};  // from the fastest
constexpr int full_speed_polls = 1024;

// The steps, the cap chosen among them, from the fastest.
std::vector<double> all_steps(const SpeedCap& speed) {
  std::vector<double> all(std::begin(steps), std::end(steps));
  const double chosen = speed.chosen;
  if (chosen != 0 && std::find(all.begin(), all.end(), chosen) == all.end()) all.push_back(chosen);
  std::sort(all.begin(), all.end(), std::greater<>());
  return all;
}

// 1234567.25 as "1,234,567.25": thousands grouped, at most three decimals.
std::string cap_text(double value) {
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.3f", value);
  std::string text = digits;
  const std::size_t point = text.find('.');
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  for (std::size_t at = point; at > 3; at -= 3) text.insert(at - 3, ",");
  return text;
}

}  // namespace

void set_speed_cap(SpeedCap& speed, double points_per_second) {
  speed.cap = points_per_second == 0 ? 0 : std::clamp(points_per_second, lowest_speed_cap, highest_speed_cap);
  speed.chosen = speed.cap;
}

// From full speed the first step; else the next step below the cap, if there is one.
void slow_down(SpeedCap& speed) {
  for (double step : all_steps(speed)) {
    if (speed.cap == 0 || step < speed.cap) {
      speed.cap = step;
      return;
    }
  }
}

// The next step above the cap, or full speed past the fastest.
void speed_up(SpeedCap& speed) {
  if (speed.cap == 0) return;
  double faster = 0;
  for (double step : all_steps(speed)) {
    if (step > speed.cap) faster = step;
  }
  speed.cap = faster;
}

std::string speed_title(const SpeedCap& speed) {
  if (speed.cap == 0) return "VORELINT";
  return "VORELINT - " + cap_text(speed.cap) + " points per second";
}

int polls_per_look(const SpeedCap& speed) {
  if (speed.cap == 0) return full_speed_polls;
  return static_cast<int>(std::clamp(speed.cap / 1000, 1.0, static_cast<double>(full_speed_polls)));
}

void restart_pace(SpeedCap& speed, PaceClock::time_point now) { speed.due = now; }

PaceClock::time_point points_due(SpeedCap& speed, int points, PaceClock::time_point now) {
  if (speed.cap == 0) return now;
  // At most 1,024 points at the lowest cap: some 10^15 ns, well inside the clock's range.
  speed.due += std::chrono::nanoseconds(std::llround(points * 1e9 / speed.cap));
  if (speed.due < now - std::chrono::milliseconds(20)) speed.due = now;
  return speed.due;
}

bool points_pending(const SpeedCap& speed, PaceClock::time_point points, PaceClock::time_point now) {
  return now < points && points == speed.due;
}
