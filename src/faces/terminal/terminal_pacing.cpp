#include "faces/terminal/terminal_pacing.h"

#include <algorithm>

namespace {

using Clock = PaceClock;

constexpr int frame_work_share = 5;
// What is on its way is what the terminal reads in about this time; a frame no smaller
// than a tile or two, and at first (the rate not yet known) half a second of a slow
// connection.
constexpr double frame_seconds = 0.25;
constexpr std::size_t smallest_budget = 4096;
constexpr std::size_t largest_budget = std::size_t{64} << 20;
// With answers, a frame may be as small as a part of the picture: the tiles are small.
constexpr std::size_t smallest_answered_budget = 1024;
// A wait shorter than this tells nothing of the rate: the kernel took the rest as soon as
// it had read a little.
constexpr auto shortest_measured_wait = std::chrono::milliseconds(20);
// An answer that has not come in this time is taken as lost, so that a terminal that
// stopped answering is not waited for for ever.
constexpr auto answer_lost_after = std::chrono::seconds(10);
// The rate is taken over the last few answers (or waits).
constexpr std::size_t rate_samples = 8;

void add_sample(TerminalPace& pace, double bytes, double seconds) {
  pace.samples.push_back({bytes, std::max(seconds, 1e-4)});
  if (pace.samples.size() > rate_samples) pace.samples.pop_front();
  TerminalPace::Sample sum;
  for (const TerminalPace::Sample& sample : pace.samples) {
    sum.bytes += sample.bytes;
    sum.seconds += sample.seconds;
  }
  pace.budget = static_cast<std::size_t>(
      std::clamp(sum.bytes / sum.seconds * frame_seconds,
                 static_cast<double>(pace.answers ? smallest_answered_budget : smallest_budget),
                 static_cast<double>(largest_budget)));
}

std::uint64_t on_its_way(const TerminalPace& pace) { return pace.sent - pace.read; }

// The oldest request written and unanswered for so long that its answer is not coming.
bool answer_lost(const TerminalPace& pace, Clock::time_point now) {
  return !pace.requests.empty() && pace.requests.front().end <= pace.sent &&
         now - pace.requests.front().first_write >= answer_lost_after;
}

bool waiting_for_answers(const TerminalPace& pace, Clock::time_point now) {
  return pace.answers && pace.answers_read && on_its_way(pace) >= pace.budget &&
         !answer_lost(pace, now);
}

}  // namespace

void start_pacing(TerminalPace& pace, Clock::time_point now, bool answers) {
  pace = TerminalPace{};
  pace.answers = answers;
  pace.last_frame = now - shortest_frame_spacing;
  pace.last_answer = now;
}

bool status_requests_used(const TerminalPace& pace) { return pace.answers; }

bool frame_due(const TerminalPace& pace, Clock::time_point now, bool changed, bool output_empty) {
  if (!output_empty || waiting_for_answers(pace, now)) return false;
  return pace.rest_waits || (changed && now - pace.last_frame >= pace.spacing);
}

Clock::time_point next_frame_time(const TerminalPace& pace, Clock::time_point now, bool changed) {
  if (waiting_for_answers(pace, now)) return pace.requests.front().first_write + answer_lost_after;
  if (pace.rest_waits) return now;
  return changed ? pace.last_frame + pace.spacing : Clock::time_point::max();
}

std::size_t frame_budget(const TerminalPace& pace) {
  if (!pace.answers) return pace.budget;
  const std::uint64_t room = pace.budget - std::min<std::uint64_t>(on_its_way(pace), pace.budget);
  return std::max<std::size_t>(static_cast<std::size_t>(room), smallest_answered_budget);
}

void frame_made(TerminalPace& pace, Clock::time_point now, Clock::duration work, std::size_t bytes,
                bool more) {
  if (answer_lost(pace, now)) {
    pace.requests.clear();
    pace.read = pace.sent;
  }
  if (!pace.rest_waits) {
    pace.last_frame = now;
    pace.spacing = std::max<Clock::duration>(shortest_frame_spacing, frame_work_share * work);
  }
  pace.rest_waits = more;
  pace.writing = bytes > 0;
  pace.made = now;
  pace.bytes = bytes;
  pace.waited = false;
  pace.frame_base = pace.sent;
  if (pace.answers && bytes > 0) pace.requests.push_back({pace.sent + bytes, now});
}

void output_written(TerminalPace& pace, Clock::time_point now, std::size_t written, bool all_out,
                    bool had_to_wait) {
  if (!pace.writing) return;
  pace.sent = pace.frame_base + written;
  if (had_to_wait && !pace.waited) {
    pace.waited = true;
    pace.wait_began = now;
    pace.written_at_wait = written;
  }
  if (!all_out) return;
  pace.writing = false;
  if (pace.answers) return;  // the answers tell the rate
  // The rate at which the terminal took what it was given while it made us wait.
  if (pace.waited && now - pace.wait_began >= shortest_measured_wait) {
    add_sample(pace, static_cast<double>(pace.bytes - pace.written_at_wait),
               std::chrono::duration<double>(now - pace.wait_began).count());
  } else {
    // The terminal took it all (or all but a moment's worth) at once: it takes twice that
    // at least.
    pace.budget = std::clamp(2 * pace.bytes, pace.budget, largest_budget);
  }
}

void status_answered(TerminalPace& pace, Clock::time_point now) {
  if (pace.requests.empty() || pace.requests.front().end > pace.sent) return;  // not ours
  const TerminalPace::Request request = pace.requests.front();
  pace.requests.pop_front();
  // It read this frame from when it began to go out, or from when it had read the last.
  const Clock::time_point from = std::max(request.first_write, pace.last_answer);
  add_sample(pace, static_cast<double>(request.end - pace.read),
             std::chrono::duration<double>(now - from).count());
  pace.read = request.end;
  pace.last_answer = now;
}

bool answers_awaited(const TerminalPace& pace) {
  return !pace.requests.empty() && pace.requests.front().end <= pace.sent;
}

int answers_owed(const TerminalPace& pace) {
  int owed = 0;
  for (const TerminalPace::Request& request : pace.requests) {
    if (request.end > pace.sent) break;  // in the order written
    ++owed;
  }
  return owed;
}

void frame_lost(TerminalPace& pace) {
  pace.rest_waits = false;
  pace.writing = false;
  // What was not written never goes out; what was is answered or not, as the terminal does.
  while (!pace.requests.empty() && pace.requests.back().end > pace.sent) pace.requests.pop_back();
}

void answers_forgotten(TerminalPace& pace) {
  pace.requests.clear();
  pace.read = pace.sent;
}
