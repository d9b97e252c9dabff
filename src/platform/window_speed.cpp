#include "platform/window_speed.h"

#include <chrono>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr long caps[] = {0, 1'000'000, 100'000, 10'000, 1'000};  // 0: full speed
constexpr int slowest = sizeof caps / sizeof caps[0] - 1;
constexpr const char* cap_texts[] = {"", "1,000,000", "100,000", "10,000", "1,000"};

int step = 0;
Clock::time_point point_due;  // when the next point may be polled for

}  // namespace

void slow_down() {
  if (step < slowest) ++step;
  restart_pace();
}

void speed_up() {
  if (step > 0) --step;
  restart_pace();
}

bool speed_capped() { return step != 0; }

std::string window_title() {
  if (step == 0) return "VORELINT";
  return std::string("VORELINT - ") + cap_texts[step] + " points per second";
}

void restart_pace() { point_due = Clock::now(); }

void pace_point() {
  if (step == 0) return;
  point_due += std::chrono::nanoseconds(1'000'000'000 / caps[step]);
  const Clock::time_point now = Clock::now();
  // Sleeps shorter than a fifth of a millisecond are not taken: the points run ahead
  // until they are that far ahead, then sleep it off, and a sleep that ends late is made
  // up by the points after it, so the rate holds on average at every cap. Far behind
  // (the program was busy elsewhere), the count starts again from now.
  if (point_due < now - std::chrono::milliseconds(20)) {
    point_due = now;
  } else if (point_due - now >= std::chrono::microseconds(200)) {
    std::this_thread::sleep_until(point_due);
  }
}
