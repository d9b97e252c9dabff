#pragma once
// The window face's state, one record for the whole run: SDL's window, renderer and
// texture, the key decoding, and what it last showed and when.
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <chrono>
#include <cstdint>

#include "backends/common/speed_cap.h"
#include "backends/window/window_keys.h"

struct WindowFace {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  KeyDecoder decoder;
  PaceClock::time_point last_pump;
  PaceClock::time_point last_present;
  PaceClock::duration refresh_period = std::chrono::microseconds(16667);
  // While drawing, the time from one present to the next: the refresh period, or longer
  // where showing a frame is slow (software OpenGL), so that showing takes at most a
  // tenth of the drawing's time.
  PaceClock::duration present_interval = refresh_period;
  bool redraw_needed = true;  // the window lost its picture: exposed, resized, toggled
  bool upload_needed = true;  // the texture lost its pixels, or is new
  std::uint64_t shown_writes = 0;  // the screen's count of writes when it was last uploaded
  bool shown_blink_visible = true;
};
