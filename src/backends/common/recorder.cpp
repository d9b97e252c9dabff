#include "backends/common/recorder.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "files/gif_file.h"
#include "screen/picture.h"
#include "screen/screen.h"

namespace {

using Frame = std::vector<std::uint8_t>;
constexpr auto frame_spacing = std::chrono::milliseconds(20);  // 50 frames a second
constexpr std::size_t most_queued = 64;                         // some 20 MB

struct QueuedFrame {
  Frame colors;
  std::int64_t at;  // milliseconds from the start
};

// Between the drawing thread and the writer, under the lock.
std::mutex lock;
std::condition_variable wake;
std::deque<QueuedFrame> queue;
std::vector<Frame> spare;  // written frames' buffers, to be filled again
bool ending = false;
std::int64_t end_at = 0;
int dropped = 0;
RecordingOutcome finished;
std::atomic<bool> outcome_ready{false};

// The writer's while it runs.
GifAnimation animation;
bool as_new_file = false;
std::thread writer;

// The drawing thread's.
bool active = false;
PaceClock::time_point started;
PaceClock::time_point next_due;
bool last_blink_visible = true;
Frame last;     // the last frame queued
Frame current;  // the screen being looked at

std::int64_t milliseconds_since_start(PaceClock::time_point now) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count();
}

void write_frames() {
  std::unique_lock guard(lock);
  for (;;) {
    wake.wait(guard, [] { return !queue.empty() || ending; });
    if (queue.empty()) break;
    QueuedFrame frame = std::move(queue.front());
    queue.pop_front();
    guard.unlock();
    add_frame(animation, frame.colors.data(), frame.at);
    guard.lock();
    spare.push_back(std::move(frame.colors));
  }
  const std::int64_t end = end_at;
  guard.unlock();
  RecordingOutcome outcome;
  outcome.frames = animation.frames;
  if (animation.frames == 0) {
    abandon_animation(animation);
    outcome.error = "nothing was recorded";
  } else {
    outcome.written = finish_animation(animation, end, as_new_file, outcome.error);
    outcome.path = animation.out.path;
  }
  guard.lock();
  outcome.dropped = dropped;
  outcome.seconds = static_cast<double>(end) / 1000;
  finished = outcome;
  outcome_ready = true;
}

// Queues the screen as a frame when it differs from the last one queued. A full queue
// drops it, except the last frame of a recording.
void take_frame(PaceClock::time_point now, bool last_of_all) {
  if (screen.mode == ScreenMode::graphics) {
    current.assign(screen.pixels.begin(), screen.pixels.end());
  } else {
    current = shown_picture(last_blink_visible).colors;
  }
  if (current == last) return;
  std::lock_guard guard(lock);
  if (queue.size() >= most_queued && !last_of_all) {
    ++dropped;  // the next look tries again
    return;
  }
  Frame colors;
  if (!spare.empty()) {
    colors = std::move(spare.back());
    spare.pop_back();
  }
  colors.assign(current.begin(), current.end());
  queue.push_back(QueuedFrame{std::move(colors), milliseconds_since_start(now)});
  last.swap(current);
  wake.notify_one();
}

void join_writer() {
  if (writer.joinable()) writer.join();
}

}  // namespace

bool start_recording(const std::string& path, bool as_new, PaceClock::time_point now,
                     std::string& error) {
  if (active) return true;
  join_writer();
  if (!begin_animation(animation, path, error)) return false;
  as_new_file = as_new;
  queue.clear();
  ending = false;
  dropped = 0;
  last.clear();
  started = next_due = now;
  active = true;
  writer = std::thread(write_frames);
  return true;
}

bool recording() { return active; }

void record_screen(PaceClock::time_point now, bool blink_visible) {
  if (!active || now < next_due) return;
  next_due = now + frame_spacing;
  last_blink_visible = blink_visible;
  take_frame(now, false);
}

PaceClock::time_point next_recorded_frame() {
  return active ? next_due : PaceClock::time_point::max();
}

void stop_recording(PaceClock::time_point now) {
  if (!active) return;
  // The screen as it ends, however soon after the frame before; nothing when the face
  // never showed a screen (it did not open).
  if (!last.empty()) take_frame(now, true);
  {
    std::lock_guard guard(lock);
    ending = true;
    end_at = milliseconds_since_start(now);
  }
  wake.notify_one();
  active = false;
}

bool take_recording_outcome(RecordingOutcome& outcome) {
  if (!outcome_ready) return false;
  join_writer();
  std::lock_guard guard(lock);
  outcome = finished;
  outcome_ready = false;
  return true;
}

bool finish_recordings(RecordingOutcome& outcome) {
  stop_recording(PaceClock::now());
  join_writer();
  return take_recording_outcome(outcome);
}
