#include "shot/shot_video.h"

#include <algorithm>

#include "faces/memory/memory_face.h"
#include "screen/face.h"
#include "screen/picture.h"
#include "shot/shot_progress.h"

namespace {

struct ShotVideo {
  VideoFile file;
  ShotVideoOptions options;
  std::int64_t next_frame = 0;
};

ShotVideo video;

void add_screen() {
  if (screen_view.mode == ScreenMode::graphics) {
    add_video_frame(video.file, screen_view.pixels.data(), video.next_frame);
  } else {
    add_video_frame(video.file, shown_picture().colors.data(), video.next_frame);
  }
  ++video.next_frame;
  show_progress(video.next_frame);
}

int fps() { return video.options.settings.frame_rate; }

// At a poll of a frame: that frame, and the ones after it that show the same poll.
std::int64_t at_frame_poll(std::int64_t poll) {
  while (frame_poll(video.next_frame, video.options.speed_milli, fps()) == poll) add_screen();
  if (video_failed(video.file)) return 0;
  return frame_poll(video.next_frame, video.options.speed_milli, fps());
}

std::int64_t hold_frames(const ShotVideoOptions& options) {
  const std::int64_t rate = options.settings.frame_rate;
  return std::max<std::int64_t>(1, (options.hold_ms * rate + 500) / 1000);
}

}  // namespace

std::int64_t frame_poll(std::int64_t frame, std::int64_t speed_milli, int fps) {
  const auto points = static_cast<__int128>(frame) * speed_milli / (static_cast<__int128>(fps) * 1000);
  return static_cast<std::int64_t>(points) + 1;
}

std::int64_t video_frame_count(std::int64_t polls, const ShotVideoOptions& options) {
  // The frames whose poll is at most the last: frame_poll(k) <= polls.
  const auto rate = static_cast<__int128>(options.settings.frame_rate) * 1000;
  const __int128 drawn = polls <= 0 ? 0 : (static_cast<__int128>(polls) * rate + options.speed_milli - 1) / options.speed_milli;
  return static_cast<std::int64_t>(drawn) + hold_frames(options);
}

bool begin_shot_video(const ShotVideoOptions& options, std::string& error) {
  video.options = options;
  video.next_frame = 0;
  if (!begin_video(video.file, options.path, options.settings, false, error)) return false;
  schedule_polls(frame_poll(0, options.speed_milli, fps()), at_frame_poll);
  return true;
}

std::int64_t shot_video_frames() { return video.next_frame; }

bool finish_shot_video(std::string& error) {
  schedule_polls(0, nullptr);
  const std::int64_t hold = hold_frames(video.options);
  for (std::int64_t i = 0; i < hold && !video_failed(video.file); ++i) add_screen();
  return finish_video(video.file, video.next_frame, VideoTags{screen_key_script(), -1}, error);
}

void abandon_shot_video() {
  schedule_polls(0, nullptr);
  abandon_video(video.file);
}
