#include "faces/terminal/terminal_pacing.h"

#include <algorithm>

namespace {

using Clock = PaceClock;

constexpr int frame_work_share = 5;
// A frame is what the terminal reads in about this time; no smaller than a tile or two.
constexpr double frame_seconds = 0.25;
constexpr std::size_t smallest_budget = 4096;
constexpr std::size_t largest_budget = std::size_t{64} << 20;


}  // namespace

void start_pacing(TerminalPace& pace, Clock::time_point now) {
  pace = TerminalPace{};
  pace.last_frame = now - shortest_frame_spacing;
}

bool frame_due(const TerminalPace& pace, Clock::time_point now, bool changed, bool output_empty) {
  if (!output_empty) return false;
  return pace.rest_waits || (changed && now - pace.last_frame >= pace.spacing);
}

Clock::time_point next_frame_time(const TerminalPace& pace, Clock::time_point now, bool changed) {
  if (pace.rest_waits) return now;
  return changed ? pace.last_frame + pace.spacing : Clock::time_point::max();
}

std::size_t frame_budget(const TerminalPace& pace) { return pace.budget; }

void frame_made(TerminalPace& pace, Clock::time_point now, Clock::duration work, std::size_t bytes, bool more) {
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

void output_written(TerminalPace& pace, Clock::time_point now, bool all_out, bool had_to_wait) {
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

void frame_lost(TerminalPace& pace) {
  pace.rest_waits = false;
  pace.writing = false;
}
