#include "faces/terminal/terminal_pacing.h"

#include <algorithm>

namespace {

using Clock = PaceClock;

constexpr auto shortest_frame_spacing = std::chrono::milliseconds(33);
constexpr int frame_work_share = 5;
// A frame is what the terminal reads in about this time; no smaller than a tile or two,
// and at first (the rate not yet known) half a second of a slow connection.
constexpr double frame_seconds = 0.25;
constexpr std::size_t smallest_budget = 4096, first_budget = 32768;
constexpr std::size_t largest_budget = std::size_t{64} << 20;

struct Pace {
  Clock::time_point last_frame;
  Clock::duration spacing = shortest_frame_spacing;
  bool rest_waits = false;
  std::size_t budget = first_budget;
  // The frame being written: when it was made, its size, whether the terminal made us wait.
  bool writing = false;
  Clock::time_point made;
  std::size_t bytes = 0;
  bool waited = false;
} pace;

}  // namespace

void start_pacing(Clock::time_point now) {
  pace = Pace{};
  pace.last_frame = now - shortest_frame_spacing;
}

bool frame_due(Clock::time_point now, bool changed, bool output_empty) {
  if (!output_empty) return false;
  return pace.rest_waits || (changed && now - pace.last_frame >= pace.spacing);
}

Clock::time_point next_frame_time(Clock::time_point now, bool changed) {
  if (pace.rest_waits) return now;
  return changed ? pace.last_frame + pace.spacing : Clock::time_point::max();
}

std::size_t frame_budget() { return pace.budget; }

void frame_made(Clock::time_point now, Clock::duration work, std::size_t bytes, bool more) {
  if (!pace.rest_waits) {
    pace.last_frame = now;
    pace.spacing = std::max<Clock::duration>(shortest_frame_spacing, frame_work_share * work);
  }
  pace.rest_waits = more;
  pace.writing = bytes > 0;
  pace.made = now;
  pace.bytes = bytes;
  pace.waited = false;
}

void output_written(Clock::time_point now, bool all_out, bool had_to_wait) {
  if (!pace.writing) return;
  pace.waited = pace.waited || had_to_wait;
  if (!all_out) return;
  pace.writing = false;
  const double seconds = std::chrono::duration<double>(now - pace.made).count();
  if (pace.waited && seconds > 0) {
    const double rate = static_cast<double>(pace.bytes) / seconds;
    pace.budget = static_cast<std::size_t>(
        std::clamp(rate * frame_seconds, static_cast<double>(smallest_budget),
                   static_cast<double>(largest_budget)));
  } else {
    // The terminal took it all at once: it takes twice that at least.
    pace.budget = std::clamp(2 * pace.bytes, pace.budget, largest_budget);
  }
}

void frame_lost() {
  pace.rest_waits = false;
  pace.writing = false;
}
