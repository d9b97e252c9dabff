#define SDL_MAIN_HANDLED
#include "faces/window/window_clipboard.h"
#include "faces/window/window_video.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "faces/window/library_chatter.h"
#include "faces/window/window_frame.h"
#include "faces/window/window_overlay.h"
#include "faces/window/window_show.h"
#include "faces/window/window_size.h"
#include "faces/window/window_x11.h"

namespace {

bool fail(WindowState& face, const char* what, const std::string& chatter = "") {
  std::fprintf(stderr, "vorelint: %s: %s%s\n", what, SDL_GetError(),
               chatter.empty() ? "" : (" (" + chatter + ")").c_str());
  close_sdl_window(face);
  return false;
}

// The video driver for each display that the environment names, and how to name it.
struct NamedDisplay {
  const char* driver;
  const char* variable;
  const char* kind;
};
constexpr NamedDisplay named_displays[] = {{"x11", "DISPLAY", "X display"},
                                           {"wayland", "WAYLAND_DISPLAY", "Wayland display"}};

// Why the display cannot be tried, or "" when it can. libwayland finds a relative display
// name only in XDG_RUNTIME_DIR, and says so on stderr without a prefix when it is unset.
std::string untried_because(const NamedDisplay& named, const char* value) {
  if (std::string(named.driver) == "wayland" && value[0] != '/' && !SDL_getenv("XDG_RUNTIME_DIR")) {
    return "XDG_RUNTIME_DIR is not set";
  }
  return "";
}

// Starts SDL's video on the display that SDL_VIDEODRIVER, DISPLAY or WAYLAND_DISPLAY
// names, trying only those: SDL's own choice would go on to drivers without a display
// (offscreen, dummy) or to the console's screen (KMSDRM). The message says which
// display could not be opened and why.
bool try_video() {
  if (const char* forced = SDL_getenv("SDL_VIDEODRIVER")) {
    if (SDL_Init(SDL_INIT_VIDEO) == 0) return true;
    SDL_SetError("SDL_VIDEODRIVER=%s: %s", forced, std::string(SDL_GetError()).c_str());
    return false;
  }
  std::string causes;
  for (const NamedDisplay& named : named_displays) {
    const char* value = SDL_getenv(named.variable);
    if (!value || !*value) continue;
    std::string cause = untried_because(named, value);
    if (cause.empty()) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, named.driver);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
      cause = SDL_GetError();
    }
    causes += (causes.empty() ? "" : "; ") + std::string("cannot open the ") + named.kind +
              " '" + value + "' (" + named.variable + "): " + cause;
  }
  SDL_SetError("%s", causes.empty() ? "no display named" : causes.c_str());
  return false;
}

bool start_video() {
  supply_runtime_dir();
  HeldChatter held = hold_library_chatter();
  const bool started = try_video();
  const std::string chatter = release_library_chatter(held);
  if (!started && !chatter.empty()) {
    SDL_SetError("%s (%s)", std::string(SDL_GetError()).c_str(), chatter.c_str());
  }
  return started;
}

}  // namespace

bool open_sdl_window(WindowState& face, const WindowOptions& options) {
  // SDL's own handlers would make SIGINT and SIGTERM a window close, ending with 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetMainReady();
  watch_x11_faults(SDL_getenv("DISPLAY"), face.finish_captures);
  if (!start_video()) return fail(face, "no window");
  start_key_hints(face, PaceClock::now());
  HeldChatter held = hold_library_chatter();  // a Wayland desktop's decorations speak up here
  // Hidden until sized: the renderer tells how SDL counts the window's size in pixels.
  face.window = SDL_CreateWindow(window_title(face).c_str(), SDL_WINDOWPOS_CENTERED,
                                 SDL_WINDOWPOS_CENTERED, frame_width, frame_height,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
  // No vsync: a present must never hold up the drawing.
  if (face.window) face.renderer = SDL_CreateRenderer(face.window, -1, 0);
  const std::string chatter = release_library_chatter(held);
  if (!face.window) return fail(face, "cannot open the window", chatter);
  if (!face.renderer || !make_texture(face)) return fail(face, "cannot draw in the window", chatter);
  size_window(face, options);
  SDL_ShowWindow(face.window);
  read_refresh_rate(face);
  SDL_StartTextInput();
  return true;
}

void close_sdl_window(WindowState& face) {
  close_clipboard(face);
  closing_x11_window();
  forget_note_texture(face);
  if (face.texture) SDL_DestroyTexture(face.texture);
  if (face.renderer) SDL_DestroyRenderer(face.renderer);
  if (face.window) SDL_DestroyWindow(face.window);
  face.texture = nullptr;
  face.renderer = nullptr;
  face.window = nullptr;
  SDL_Quit();
}
