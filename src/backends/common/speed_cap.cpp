/*
 * Holds drawing to a chosen cap by telling the caller when its latest points are due; one step
 * selects cap, title and polling interval.
 */
#include "backends/common/speed_cap.h"

#include <algorithm>

namespace {

constexpr long caps[] = {0, 1'000'000, 100'000, 10'000, 1'000};  // 0: full speed
constexpr int slowest = sizeof caps / sizeof caps[0] - 1;
constexpr const char* cap_texts[] = {"", "1,000,000", "100,000", "10,000", "1,000"};
constexpr int full_speed_polls = 1024;

int step = 0;
PaceClock::time_point due;

}  // namespace

void slow_down() { step = std::min(step + 1, slowest); }
void speed_up() { step = std::max(step - 1, 0); }

std::string speed_title() {
  if (step == 0) return "VORELINT";
  return std::string("VORELINT - ") + cap_texts[step] + " points per second";
}

int polls_per_look() {
  if (step == 0) return full_speed_polls;
  // One millisecond's worth of points: 10 at 10,000 a second.
  return static_cast<int>(std::clamp(caps[step] / 1000, 1L, static_cast<long>(full_speed_polls)));
}

void restart_pace(PaceClock::time_point now) { due = now; }

PaceClock::time_point points_due(int points, PaceClock::time_point now) {
  if (step == 0) return now;
  // Counting from the previous due time makes up small delays; more than 20 ms behind, the lost
  // time is dropped, so no burst follows.
  due += std::chrono::nanoseconds(points * (1'000'000'000 / caps[step]));
  if (due < now - std::chrono::milliseconds(20)) due = now;
  return due;
}
