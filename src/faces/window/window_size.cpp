#include "faces/window/window_size.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>

#include "faces/window/window_frame.h"
#include "faces/window/window_keys.h"
#include "faces/window/window_overlay.h"
#include "faces/window/window_scale.h"
#include "faces/window/window_x11.h"

namespace {

// Renderer pixels to a unit of the window's size: 1 on X11, the desktop's scale where
// SDL sizes windows in points (Wayland with SDL_WINDOW_ALLOW_HIGHDPI).
int pixels_per_unit(const WindowState& face) {
  int units = 0, height = 0, pixels = 0;
  SDL_GetWindowSize(face.window, &units, &height);
  SDL_GetRendererOutputSize(face.renderer, &pixels, &height);
  return units > 0 && pixels >= units ? pixels / units : 1;
}

int display_of(const WindowState& face) { return std::max(0, SDL_GetWindowDisplayIndex(face.window)); }

DesktopRoom desktop_room(const WindowState& face, int ratio, SDL_Rect& usable) {
  const int display = display_of(face);
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 &&
      SDL_GetDisplayBounds(display, &usable) != 0) {
    usable = SDL_Rect{};  // not known: the window is taken to fit
  }
  DesktopRoom room;
  room.width = usable.w * ratio;
  room.height = usable.h * ratio;
  room.desktop_scale = ratio > 1 ? ratio
                                 : desktop_scale_from(SDL_getenv("GDK_SCALE"),
                                                      x11_resources(face.window).c_str());
  room.window_manager = x11_window_manager(face.window);
  return room;
}

void say_clamped(int asked, int scale, const DesktopRoom& room) {
  std::fprintf(stderr,
               "vorelint: --scale %d does not fit the screen (%d x %d usable): the window "
               "opens at --scale %d, %d x %d\n",
               asked, room.width, room.height, scale, frame_width * scale, frame_height * scale);
}

// Centred in the usable screen, the frame's title bar inside it.
void place_window(WindowState& face, const SDL_Rect& usable, const FrameRoom& frame, int ratio,
                  int width, int height) {
  const int top = frame.top / ratio, framed = height + top + frame.bottom / ratio;
  const int x = usable.x + std::max(0, (usable.w - width) / 2);
  const int y = usable.y + top + std::max(0, (usable.h - framed) / 2);
  SDL_SetWindowPosition(face.window, x, y);
}

// Where 640 x 480 with its frame is larger than the screen (an 800 x 480 display), the
// window would open cut: it opens on the full screen instead, and says so.
void say_too_small(const DesktopRoom& room) {
  std::fprintf(stderr,
               "vorelint: the window with its frame does not fit the screen (%d x %d usable): it "
               "opens on the full screen (%s leaves it)\n",
               room.width, room.height, keys_of(WindowCommand::toggle_fullscreen).c_str());
}

void cover_display(WindowState& face) {
  SDL_Rect display{};
  if (SDL_GetDisplayBounds(display_of(face), &display) != 0) return;
  SDL_GetWindowPosition(face.window, &face.windowed.x, &face.windowed.y);
  SDL_GetWindowSize(face.window, &face.windowed.w, &face.windowed.h);
  SDL_SetWindowPosition(face.window, display.x, display.y);
  SDL_SetWindowSize(face.window, display.w, display.h);
  SDL_RaiseWindow(face.window);
  face.covering = true;
}

void uncover_display(WindowState& face) {
  SDL_SetWindowSize(face.window, face.windowed.w, face.windowed.h);
  SDL_SetWindowPosition(face.window, face.windowed.x, face.windowed.y);
  face.covering = false;
}

}  // namespace

void size_window(WindowState& face, const WindowOptions& options) {
  const int ratio = pixels_per_unit(face);
  SDL_Rect usable{};
  const DesktopRoom room = desktop_room(face, ratio, usable);
  face.desktop_scale = room.desktop_scale;
  const ScaleChoice choice = choose_scale(room, options.scale);
  if (choice.clamped) say_clamped(options.scale, choice.scale, room);
  const int width = frame_width * choice.scale / ratio, height = frame_height * choice.scale / ratio;
  SDL_SetWindowMinimumSize(face.window, (frame_width + ratio - 1) / ratio,
                           (frame_height + ratio - 1) / ratio);
  SDL_SetWindowSize(face.window, width, height);
  place_window(face, usable, estimated_frame(room), ratio, width, height);
  if (!options.fullscreen && !choice.fits) say_too_small(room);
  if (options.fullscreen || !choice.fits) toggle_fullscreen(face);
}

bool full_screen(const WindowState& face) {
  return face.covering || (SDL_GetWindowFlags(face.window) & SDL_WINDOW_FULLSCREEN) != 0;
}

// SDL's full screen asks the window manager for it; without one the window would keep
// its size while SDL took it for the display's, and show the picture cut.
void toggle_fullscreen(WindowState& face) {
  const bool full = (SDL_GetWindowFlags(face.window) & SDL_WINDOW_FULLSCREEN) != 0;
  if (face.covering) uncover_display(face);
  else if (full) SDL_SetWindowFullscreen(face.window, 0);
  else if (x11_window_manager(face.window)) SDL_SetWindowFullscreen(face.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
  else cover_display(face);
  face.redraw_needed = true;
  if (full_screen(face)) note_full_screen(face, PaceClock::now());
}
