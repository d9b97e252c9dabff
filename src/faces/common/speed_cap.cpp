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

double cap = 0;  // 0: full speed
double given = 0;  // the cap last set, a step of its own beside the others; 0: none

// The steps, the cap given among them, from the fastest.
std::vector<double> all_steps() {
  std::vector<double> all(std::begin(steps), std::end(steps));
  if (given != 0 && std::find(all.begin(), all.end(), given) == all.end()) all.push_back(given);
  std::sort(all.begin(), all.end(), std::greater<>());
  return all;
}
PaceClock::time_point due;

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

void set_speed_cap(double points_per_second) {
  cap = points_per_second == 0 ? 0 : std::clamp(points_per_second, lowest_speed_cap, highest_speed_cap);
  given = cap;
}

double speed_cap() { return cap; }

// From full speed the first step; else the next step below the cap, if there is one.
void slow_down() {
  for (double step : all_steps()) {
    if (cap == 0 || step < cap) {
      cap = step;
      return;
    }
  }
}

// The next step above the cap, or full speed past the fastest.
void speed_up() {
  if (cap == 0) return;
  double faster = 0;
  for (double step : all_steps()) {
    if (step > cap) faster = step;
  }
  cap = faster;
}

std::string speed_title() {
  if (cap == 0) return "VORELINT";
  return "VORELINT - " + cap_text(cap) + " points per second";
}

int polls_per_look() {
  if (cap == 0) return full_speed_polls;
  return static_cast<int>(std::clamp(cap / 1000, 1.0, static_cast<double>(full_speed_polls)));
}

void restart_pace(PaceClock::time_point now) { due = now; }

PaceClock::time_point points_due(int points, PaceClock::time_point now) {
  if (cap == 0) return now;
  // At most 1,024 points at the lowest cap: some 10^15 ns, well inside the clock's range.
  due += std::chrono::nanoseconds(std::llround(points * 1e9 / cap));
  if (due < now - std::chrono::milliseconds(20)) due = now;
  return due;
}

bool points_pending(PaceClock::time_point points, PaceClock::time_point now) {
  return now < points && points == due;
}
