#pragma once
// The screen as the window shows it: one 640 x 480 frame of 32-bit pixels in both modes,
// the text mode's 640 x 400 picture stretched to the same 4:3 frame as a VGA monitor
// shows 80 x 25 text. Plain functions of the screen, without SDL.
#include <cstdint>
#include <vector>

#include "faces/common/shown_frame.h"
#include "screen/picture.h"

// Writes the frame as 0xAARRGGBB pixels, pitch bytes from one row to the next; `text`
// holds the text screen's picture meanwhile.
void convert_frame(void* pixels, int pitch, bool blink_visible, std::vector<std::uint8_t>& text);

bool screen_blinks();  // text mode with a blinking character on it
