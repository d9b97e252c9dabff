#include "faces/common/shown_frame.h"

#include <algorithm>

namespace {

// A phase of the blink is blink_frames / blink_refresh_rate s, this many ms over the rate.
constexpr std::uint64_t phase_ms_times_rate = 1000 * blink_frames;

}  // namespace

bool blink_visible_at(std::uint64_t milliseconds) {
  return (milliseconds * blink_refresh_rate / phase_ms_times_rate) % 2 == 0;
}

std::uint64_t next_blink_change(std::uint64_t milliseconds) {
  const std::uint64_t phase = milliseconds * blink_refresh_rate / phase_ms_times_rate;
  return ((phase + 1) * phase_ms_times_rate + blink_refresh_rate - 1) / blink_refresh_rate;
}

FrameRect frame_rect(int width, int height) {
  // The largest 4:3 rectangle that fits.
  int frame_w = width, frame_h = width * 3 / 4;
  if (width * 3 >= height * 4) {
    frame_w = height * 4 / 3;
    frame_h = height;
  }
  const int scale = std::min(width / frame_width, height / frame_height);
  if (scale >= 1 && whole_scale_of * frame_width * scale >= whole_scale_keeps * frame_w) {
    frame_w = frame_width * scale;
    frame_h = frame_height * scale;
  }
  return FrameRect{(width - frame_w) / 2, (height - frame_h) / 2, frame_w, frame_h};
}
