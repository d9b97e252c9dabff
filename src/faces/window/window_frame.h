#pragma once
// The screen as the window shows it: one 640 x 480 frame of 32-bit pixels in both modes,
// the text mode's 640 x 400 picture stretched to the same 4:3 frame as a VGA monitor
// shows 80 x 25 text. Plain functions of the screen, without SDL.
#include <cstdint>

#include "screen/picture.h"

constexpr int frame_width = shown_width;
constexpr int frame_height = shown_height;

// Writes the frame as 0xAARRGGBB pixels, pitch bytes from one row to the next.
void convert_frame(void* pixels, int pitch, bool blink_visible);

// Blinking characters show for 16 frames of 70 Hz and hide for as long.
bool blink_visible_at(std::uint64_t milliseconds);
std::uint64_t next_blink_change(std::uint64_t milliseconds);
bool screen_blinks();  // text mode with a blinking character on it

// Where the frame goes in an output of width x height pixels, centred with black bars:
// at the largest whole scale that fits, unless that is much smaller than the largest
// 4:3 rectangle that fits, which is taken then (its pixels, nearest-neighbour, differ in
// size by one output pixel).
struct FrameRect {
  int x, y, width, height;
};
FrameRect frame_rect(int width, int height);
