/*
 * Brings the screen to the window in two steps: upload converts it into a streaming texture,
 * present draws that texture and the notes. show_if_changed decides which steps are needed by
 * comparing the screen's write count and blink phase with those of the last upload.
 */
#include "faces/window/window_show.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "faces/common/face_commands.h"
#include "faces/window/window_frame.h"
#include "faces/window/window_overlay.h"

namespace {

constexpr int drawing_per_present = 10;

void present(WindowState& face, PaceClock::time_point began) {
  SDL_SetRenderDrawColor(face.renderer, 0, 0, 0, 255);
  // Clears the margins as well, where an earlier note may have stood.
  SDL_RenderClear(face.renderer);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(face.renderer, &width, &height);  // in pixels, also on high DPI
  const FrameRect frame = frame_rect(width, height);
  const SDL_Rect place{frame.x, frame.y, frame.width, frame.height};
  SDL_RenderCopy(face.renderer, face.texture, nullptr, &place);
  draw_notes(face, width, height, frame);
  SDL_RenderPresent(face.renderer);
  face.redraw_needed = false;
  face.last_present = PaceClock::now();
  // Spaces the pictures so that drawing takes about a tenth of the time: 4 ms of drawing gives 40
  // ms, while 1 ms at 60 Hz leaves the display's own 16.7 ms.
  face.present_interval =
      std::max(face.refresh_period, drawing_per_present * (face.last_present - began));
}

}  // namespace

bool make_texture(WindowState& face) {
  if (face.texture) SDL_DestroyTexture(face.texture);
  face.texture = SDL_CreateTexture(face.renderer, SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, frame_width, frame_height);
  if (!face.texture) return false;
  SDL_SetTextureScaleMode(face.texture, SDL_ScaleModeNearest);
  // The new texture holds no picture yet, even if the screen has not been written to since.
  face.upload_needed = true;
  return true;
}

void read_refresh_rate(WindowState& face) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(face.window);
  int hertz = 60;
  // An unknown display or a rate of 0 leaves 60, which also keeps the division below from a zero.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hertz = mode.refresh_rate;
  }
  face.refresh_period = std::chrono::nanoseconds(1'000'000'000 / hertz);
}

void upload(WindowState& face, bool blink_visible) {
  void* pixels = nullptr;
  int pitch = 0;
  // Returns before the marks below are set, so the screen still counts as changed and the next
  // call tries again.
  if (SDL_LockTexture(face.texture, nullptr, &pixels, &pitch) != 0) return;
  convert_frame(pixels, pitch, blink_visible, face.text_pixels);
  SDL_UnlockTexture(face.texture);
  face.shown_writes = screen_view.writes;
  face.upload_needed = false;
  face.shown_blink_visible = blink_visible;
}

void show_if_changed(WindowState& face) {
  const bool blink_visible = blink_visible_at(SDL_GetTicks64());
  // A new phase matters only while something on the screen blinks; otherwise a still screen would
  // be drawn again at each change of phase.
  const bool blink_changed = blink_visible != face.shown_blink_visible && screen_blinks();
  const bool changed = face.upload_needed || screen_view.writes != face.shown_writes;
  if (!changed && !blink_changed && !face.redraw_needed) return;
  // Taken before the upload, so that its time counts towards the interval too.
  const PaceClock::time_point began = PaceClock::now();
  // A redraw for a note or the window alone reuses the texture as it is.
  if (changed || blink_changed) upload(face, blink_visible);
  present(face, began);
}

void show_title(WindowState& face) { SDL_SetWindowTitle(face.window, window_title(face).c_str()); }
