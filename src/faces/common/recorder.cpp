#include "faces/common/recorder.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "faces/common/recording_file.h"
#include "screen/quoted.h"
#include "screen/picture.h"
#include "screen/face.h"

using Frame = std::vector<std::uint8_t>;

namespace {

constexpr auto frame_spacing = std::chrono::milliseconds(20);  // 50 frames a second
constexpr std::size_t most_queued = 64;                         // some 20 MB

struct QueuedFrame {
  Frame colors;
  std::int64_t at;  // milliseconds from the start
};

}  // namespace

// One recording: the drawing thread queues its frames, its writer thread writes them.
struct Recording {
  // Between the drawing thread and the writer, under the lock.
  std::mutex lock;
  std::condition_variable wake;
  std::deque<QueuedFrame> queue;
  std::vector<Frame> spare;  // written frames' buffers, to be filled again
  bool ending = false;
  std::int64_t end_at = 0;
  PictureKeys keys;  // the script of the screen it ends with
  int dropped = 0;

  RecordingFile file;  // the writer's
  std::atomic<std::int64_t> bytes{0};
  // Set by the writer as its last act, after the outcome: its thread then only returns.
  std::atomic<bool> done{false};
  RecordingOutcome outcome;
  std::thread writer;
  const std::atomic<void (*)()>* done_wake = nullptr;  // the recorder's
  PaceClock::time_point started;
};

namespace {

std::int64_t milliseconds_since_start(const Recording& recording, PaceClock::time_point now) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(now - recording.started).count();
}

// Writes the frames as they come until the recording ends, or until a write fails: the
// recording is lost then, and the frames still coming are not written.
RecordingOutcome write_frames(Recording& recording) {
  RecordingFile& file = recording.file;
  std::unique_lock guard(recording.lock);
  for (;;) {
    recording.wake.wait(guard, [&] { return !recording.queue.empty() || recording.ending; });
    if (recording.queue.empty()) break;
    QueuedFrame frame = std::move(recording.queue.front());
    recording.queue.pop_front();
    guard.unlock();
    add_recorded_frame(file, frame.colors.data(), frame.at);
    recording.bytes = recording_file_bytes(file);
    guard.lock();
    recording.spare.push_back(std::move(frame.colors));
    if (recording_file_failed(file)) break;
  }
  const std::int64_t end = recording.end_at;
  const PictureKeys keys = std::move(recording.keys);
  const int dropped = recording.dropped;
  guard.unlock();
  RecordingOutcome outcome;
  outcome.frames = recorded_frames(file);
  if (recording_file_failed(file)) {
    outcome.error = recording_file_failure(file);
    abandon_recording_file(file);
  } else if (outcome.frames == 0) {
    abandon_recording_file(file);
    outcome.error = "nothing was recorded";
  } else {
    outcome.written = finish_recording_file(file, end, keys, dropped, outcome.error);
    outcome.path = recording_file_path(file);
  }
  outcome.seconds = static_cast<double>(end) / 1000;
  return outcome;
}

void run_writer(Recording* recording) {
  RecordingOutcome outcome = write_frames(*recording);
  {
    std::lock_guard guard(recording->lock);
    outcome.dropped = recording->dropped;
    recording->outcome = std::move(outcome);
  }
  recording->done = true;
  if (void (*wake)() = recording->done_wake->load()) wake();
}

// Queues the screen as a frame when it differs from the last one queued. A full queue
// drops it, except the last frame of a recording.
void take_frame(Recorder& recorder, PaceClock::time_point now, bool last_of_all) {
  Recording& recording = *recorder.current;
  Frame& looked = recorder.looked;
  if (screen_view.mode == ScreenMode::graphics) {
    looked.assign(screen_view.pixels.begin(), screen_view.pixels.end());
  } else {
    looked = shown_picture(recorder.last_blink_visible).colors;
  }
  if (looked == recorder.last) return;
  std::lock_guard guard(recording.lock);
  if (recording.queue.size() >= most_queued && !last_of_all) {
    ++recording.dropped;  // the next look tries again
    return;
  }
  Frame colors;
  if (!recording.spare.empty()) {
    colors = std::move(recording.spare.back());
    recording.spare.pop_back();
  }
  colors.assign(looked.begin(), looked.end());
  recording.queue.push_back(QueuedFrame{std::move(colors), milliseconds_since_start(recording, now)});
  recorder.last.swap(looked);
  recording.wake.notify_one();
}

// Tells the writer that no frame comes after the ones queued.
void end_recording(Recording& recording, PaceClock::time_point now) {
  {
    std::lock_guard guard(recording.lock);
    recording.ending = true;
    recording.end_at = milliseconds_since_start(recording, now);
    recording.keys = screen_key_script();
  }
  recording.wake.notify_one();
}

}  // namespace

Recorder::Recorder() = default;

Recorder::~Recorder() {
  if (current && current->writer.joinable()) {
    end_recording(*current, PaceClock::now());
    current->writer.join();
  }
  for (const auto& recording : stopped) {
    if (recording->writer.joinable()) recording->writer.join();
  }
}

bool start_recording(Recorder& recorder, const std::string& path, bool as_new,
                     PaceClock::time_point now, std::string& error) {
  if (recorder.current) return true;
  auto recording = std::make_unique<Recording>();
  if (!begin_recording_file(recording->file, path, as_new, recorder.format, error)) return false;
  recording->bytes = recording_file_bytes(recording->file);
  recording->started = recorder.next_due = now;
  recording->done_wake = &recorder.wake;
  recorder.last.clear();
  recording->writer = std::thread(run_writer, recording.get());
  recorder.current = std::move(recording);
  return true;
}

bool recording(const Recorder& recorder) { return recorder.current != nullptr; }

std::int64_t recorded_bytes(const Recorder& recorder) {
  return recorder.current ? recorder.current->bytes.load() : 0;
}

void record_screen(Recorder& recorder, PaceClock::time_point now, bool blink_visible) {
  if (!recorder.current || now < recorder.next_due) return;
  recorder.next_due = now + frame_spacing;
  recorder.last_blink_visible = blink_visible;
  take_frame(recorder, now, false);
}

PaceClock::time_point next_recorded_frame(const Recorder& recorder) {
  return recorder.current ? recorder.next_due : PaceClock::time_point::max();
}

void stop_recording(Recorder& recorder, PaceClock::time_point now) {
  if (!recorder.current) return;
  // The screen as it ends, however soon after the frame before; nothing when the face
  // never showed a screen (it did not open).
  if (!recorder.last.empty()) take_frame(recorder, now, true);
  end_recording(*recorder.current, now);
  recorder.stopped.push_back(std::move(recorder.current));
}

bool take_recording_outcome(Recorder& recorder, RecordingOutcome& outcome) {
  if (recorder.current && recorder.current->done) {  // its writer gave up: nothing more is recorded
    end_recording(*recorder.current, PaceClock::now());
    recorder.stopped.push_back(std::move(recorder.current));
  }
  for (auto at = recorder.stopped.begin(); at != recorder.stopped.end(); ++at) {
    Recording& recording = **at;
    if (!recording.done) continue;
    // Done: its thread has nothing left to do but return.
    if (recording.writer.joinable()) recording.writer.join();
    outcome = std::move(recording.outcome);
    recorder.stopped.erase(at);
    return true;
  }
  return false;
}

void finish_recordings(Recorder& recorder) {
  stop_recording(recorder, PaceClock::now());
  for (const auto& recording : recorder.stopped) {
    if (recording->writer.joinable()) recording->writer.join();
  }
}
