#pragma once
// The screen's frame as a face a person sees shows it, one rule for the window and the
// web page (whose numbers the web build writes from these, and whose tests hold its rule
// to frame_rect's): where the 640 x 480 frame goes in a space of device pixels, and when
// blinking characters show.
#include <cstdint>

#include "screen/picture.h"

constexpr int frame_width = shown_width;
constexpr int frame_height = shown_height;

// Blinking characters show for 16 frames of 70 Hz and hide for as long.
constexpr int blink_refresh_rate = 70;
constexpr int blink_frames = 16;
bool blink_visible_at(std::uint64_t milliseconds);
// When the blink's phase next turns, from then: in whole milliseconds, rounded up.
std::uint64_t next_blink_change(std::uint64_t milliseconds);

// A whole scale gives every screen pixel the same size; it is taken unless it keeps less
// than four fifths of the largest 4:3 size that fits, as 1x would in most of a
// 1366 x 768 screen.
constexpr int whole_scale_keeps = 4, whole_scale_of = 5;

// Where the frame goes in an output of width x height pixels, centred with black bars:
// at the largest whole scale that fits, unless that is much smaller than the largest
// 4:3 rectangle that fits, which is taken then (its pixels, nearest-neighbour, differ in
// size by one output pixel).
struct FrameRect {
  int x, y, width, height;
};
FrameRect frame_rect(int width, int height);
