/*
 * Picks the screens of a run that become video frames and hands them to a sink. begin_video_frames
 * schedules the first frame's poll; at_frame_poll takes the frames due there and returns the next
 * poll wanted. File-wide state carries the timing, sink and frame number between calls.
 */
#include "shot/video_frames.h"

#include <algorithm>

#include "faces/memory/memory_face.h"
#include "screen/face.h"
#include "screen/picture.h"

namespace {

struct VideoFrames {
  VideoTiming timing;
  FrameSink sink = nullptr;
  std::int64_t next_frame = 0;
  bool wanted = true;
};

VideoFrames frames;

void take_screen() {
  if (!frames.wanted) return;
  if (screen_view.mode == ScreenMode::graphics) {
    frames.wanted = frames.sink(screen_view.pixels.data(), frames.next_frame);
  } else {
    frames.wanted = frames.sink(shown_picture().colors.data(), frames.next_frame);
  }
  ++frames.next_frame;
}

// At a poll of a frame: that frame, and the ones after it that show the same poll.
std::int64_t at_frame_poll(std::int64_t poll) {
  while (frame_poll(frames.next_frame, frames.timing) == poll && frames.wanted) take_screen();
  // Polls count from 1, so 0 stands for no further poll.
  return frames.wanted ? frame_poll(frames.next_frame, frames.timing) : 0;
}

std::int64_t hold_frames(const VideoTiming& timing) {
  // Rounds to the nearest frame: 10 ms at 30 fps gives 800 / 1000 = 0, raised to 1.
  return std::max<std::int64_t>(1, (timing.hold_ms * timing.fps + 500) / 1000);
}

}  // namespace

std::int64_t frame_poll(std::int64_t frame, const VideoTiming& timing) {
  // 128 bits keep the product from overflowing. At the defaults frame 1 gives 10,000,000 / 30,000
  // = 333, so poll 334.
  const __int128 points = static_cast<__int128>(frame) * timing.speed_milli /
                          (static_cast<__int128>(timing.fps) * 1000);
  return static_cast<std::int64_t>(points) + 1;
}

std::int64_t video_frame_count(std::int64_t polls, const VideoTiming& timing) {
  // The frames whose poll is at most the last: k * speed / fps < polls.
  const __int128 rate = static_cast<__int128>(timing.fps) * 1000;
  // Rounds up: at the defaults 333 polls draw one frame, 334 draw two.
  const __int128 drawn =
      polls <= 0 ? 0 : (static_cast<__int128>(polls) * rate + timing.speed_milli - 1) / timing.speed_milli;
  return static_cast<std::int64_t>(drawn) + hold_frames(timing);
}

void begin_video_frames(const VideoTiming& timing, FrameSink sink) {
  frames = VideoFrames{timing, sink, 0, true};
  schedule_polls(frame_poll(0, timing), at_frame_poll);
}

std::int64_t video_frames_taken() { return frames.next_frame; }

void end_video_frames() {
  schedule_polls(0, nullptr);
  const std::int64_t hold = hold_frames(frames.timing);
  for (std::int64_t i = 0; i < hold; ++i) take_screen();
}

void stop_video_frames() { schedule_polls(0, nullptr); }
