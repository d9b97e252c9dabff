// The window backend: an SDL window that shows the in-memory screen and turns its key
// events into the key queue. All of the program's SDL calls are in the window_ files.
#define SDL_MAIN_HANDLED
#include "backends/window/window_backend.h"

#include <SDL2/SDL.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

#include "files/ending_signals.h"
#include "screen/face.h"
#include "backends/window/window_frame.h"
#include "backends/window/window_keys.h"
#include "backends/common/ansi_screen.h"
#include "backends/common/face_commands.h"
#include "backends/common/face_loop.h"
#include "backends/common/speed_cap.h"
#include "backends/window/library_chatter.h"
#include "backends/window/window_x11.h"

namespace {

using Clock = std::chrono::steady_clock;

// The poll after every point must cost next to nothing beside a point of some 50 ns:
// reading the clock costs tens of ns and pumping the window's events 100 to 200 us, so
// the clock is read every so many polls and the events pumped about once a millisecond.
constexpr auto pump_interval = std::chrono::milliseconds(1);
// Under a cap, sleeps shorter than this are not taken: the points run ahead until they
// are that far ahead, then sleep it off, so that the rate holds on average at every cap.
constexpr auto shortest_sleep = std::chrono::microseconds(200);
// While the program waits for a key, a signal is noticed within this many milliseconds.
constexpr std::uint64_t wait_slice = 100;
// A drawing held back under a low cap answers the window at least this often.
constexpr auto longest_sleep = std::chrono::milliseconds(10);

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
KeyDecoder decoder;
Clock::time_point last_pump;
Clock::time_point last_present;
Clock::duration refresh_period = std::chrono::microseconds(16667);
// While drawing, the time from one present to the next: the refresh period, or longer
// where showing a frame is slow (software OpenGL), so that showing takes at most a tenth
// of the drawing's time.
Clock::duration present_interval = refresh_period;
constexpr int drawing_per_present = 10;
constexpr unsigned max_keys_per_event = SDL_TEXTINPUTEVENT_TEXT_SIZE;
bool redraw_needed = true;  // the window lost its picture: exposed, resized, toggled
bool upload_needed = true;  // the texture lost its pixels, or is new
std::uint64_t shown_writes = 0;  // the screen's count of writes when it was last uploaded
bool shown_blink_visible = true;
volatile std::sig_atomic_t caught_signal = 0;

void catch_signal(int number) { caught_signal = number; }

void stop_on_signal() {
  if (caught_signal != 0) throw ProgramExit{128 + caught_signal, exit_reason::signal};
}

void close_window() {
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  texture = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}

bool fail(const char* what, const std::string& chatter = "") {
  std::fprintf(stderr, "vorelint: %s: %s%s\n", what, SDL_GetError(),
               chatter.empty() ? "" : (" (" + chatter + ")").c_str());
  close_window();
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
  hold_library_chatter();
  const bool started = try_video();
  const std::string chatter = release_library_chatter();
  if (!started && !chatter.empty()) {
    SDL_SetError("%s (%s)", std::string(SDL_GetError()).c_str(), chatter.c_str());
  }
  return started;
}

// 2x where the desktop has room for it, else 1x.
int window_scale() {
  SDL_Rect bounds;
  if (SDL_GetDisplayUsableBounds(0, &bounds) != 0) return 1;
  return bounds.w >= 2 * frame_width && bounds.h >= 2 * frame_height ? 2 : 1;
}

void read_refresh_rate() {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  int hertz = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    hertz = mode.refresh_rate;
  }
  refresh_period = std::chrono::nanoseconds(1'000'000'000 / hertz);
}

bool make_texture() {
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              frame_width, frame_height);
  if (!texture) return false;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  upload_needed = true;
  return true;
}

void upload(bool blink_visible) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return;
  convert_frame(pixels, pitch, blink_visible);
  SDL_UnlockTexture(texture);
  shown_writes = screen_view.writes;
  upload_needed = false;
  shown_blink_visible = blink_visible;
}

void present(Clock::time_point began) {
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);  // in pixels, also on high DPI
  const FrameRect frame = frame_rect(width, height);
  const SDL_Rect place{frame.x, frame.y, frame.width, frame.height};
  SDL_RenderCopy(renderer, texture, nullptr, &place);
  SDL_RenderPresent(renderer);
  redraw_needed = false;
  last_present = Clock::now();
  present_interval = std::max(refresh_period, drawing_per_present * (last_present - began));
}

// Draws the window afresh when anything in it changed: the screen, the phase of a
// blinking text screen, or the window itself.
void show_if_changed() {
  const bool blink_visible = blink_visible_at(SDL_GetTicks64());
  const bool blink_changed = blink_visible != shown_blink_visible && screen_blinks();
  const bool changed = upload_needed || screen_view.writes != shown_writes;
  if (!changed && !blink_changed && !redraw_needed) return;
  const Clock::time_point began = Clock::now();
  if (changed || blink_changed) upload(blink_visible);
  present(began);
}

void show_title() { SDL_SetWindowTitle(window, face_title().c_str()); }

void toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw_needed = true;
}

void run_command(WindowCommand command) {
  switch (command) {
    case WindowCommand::none: return;
    case WindowCommand::toggle_fullscreen: toggle_fullscreen(); return;
    case WindowCommand::slower: run_face_command(FaceCommand::slower, Clock::now()); break;
    case WindowCommand::faster: run_face_command(FaceCommand::faster, Clock::now()); break;
    case WindowCommand::screenshot: run_face_command(FaceCommand::screenshot, Clock::now()); break;
    case WindowCommand::record: run_face_command(FaceCommand::record, Clock::now()); break;
    case WindowCommand::pause: run_face_command(FaceCommand::pause, Clock::now()); break;
  }
  show_title();
}

void handle_window_event(const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_CLOSE) throw ProgramExit{0, exit_reason::window_closed};
  if (event.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) read_refresh_rate();
  redraw_needed = true;
}

// Keys typed while the program is paused never reach it.
void handle_event(const SDL_Event& event) {
  const DecodedEvent decoded = decode_key_event(decoder, event);
  for (int i = 0; i < decoded.count && !paused(); ++i) push_key(decoded.keys[i]);
  run_command(decoded.command);
  switch (event.type) {
    case SDL_QUIT: throw ProgramExit{0, exit_reason::window_closed};
    case SDL_WINDOWEVENT: handle_window_event(event.window); break;
    case SDL_RENDER_TARGETS_RESET: upload_needed = true; break;  // its pixels are lost
    case SDL_RENDER_DEVICE_RESET: make_texture(); break;           // the texture itself
  }
}

// Takes the events that are queued: one SDL_PumpEvents, then the queue alone (each
// SDL_PollEvent would pump again). While the key queue has no room for the most keys one
// event can give (a text event: a key a byte), the events wait in SDL's queue, so that
// no key is lost.
void take_queued_events() {
  SDL_Event event;
  while (key_room() >= max_keys_per_event &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handle_event(event);
  }
}

void pump(Clock::time_point now) {
  last_pump = now;
  SDL_PumpEvents();
  take_queued_events();
  stop_on_signal();
}

// Screenshots, recordings and the title, while drawing and while waiting alike.
void attend_to_commands(Clock::time_point now) {
  if (attend_to_captures(now, shown_blink_visible)) show_title();
}

// Until the next change of the blink phase when the screen blinks, else a slice; sooner
// when a frame of a recording or a change of the title is due.
int wait_timeout() {
  const std::uint64_t now = SDL_GetTicks64();
  std::uint64_t until = now + wait_slice;
  if (screen_blinks()) until = std::min(until, next_blink_change(now));
  const auto capture = std::chrono::ceil<std::chrono::milliseconds>(next_capture_time() - Clock::now());
  const auto wait = static_cast<std::uint64_t>(std::clamp<long long>(capture.count(), 0, wait_slice));
  return static_cast<int>(std::min(until - now, wait));
}

// Waits for the window's events until the condition no longer holds: a key for the
// program, or the end of a pause.
template <typename Condition>
void wait_while(Condition condition) {
  while (condition()) {
    // What the program drew is shown first, then again on each change.
    show_if_changed();
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait_timeout())) {
      handle_event(event);
      take_queued_events();
    }
    stop_on_signal();
    attend_to_commands(Clock::now());
  }
  last_pump = Clock::now();
  restart_pace(last_pump);
}

// Holds the drawing until its points are due; past a short sleep, in slices in which the
// window answers, ending early for a key that the program is to see.
Clock::time_point sleep_until_due(Clock::time_point due) {
  for (;;) {
    std::this_thread::sleep_until(std::min(due, Clock::now() + longest_sleep));
    const Clock::time_point now = Clock::now();
    if (now >= due) return now;
    pump(now);
    attend_to_commands(now);
    if (now - last_present >= present_interval) show_if_changed();
    if (key_waiting() || paused()) return now;
  }
}

void look_at_clock(int points) {
  Clock::time_point now = Clock::now();
  const Clock::time_point due = points_due(points, now);
  if (due - now >= shortest_sleep) now = sleep_until_due(due);
  if (now - last_pump >= pump_interval) pump(now);
  attend_to_commands(now);
  // While drawing, the window shows the screen at the display's refresh rate; nothing
  // waits for the display's refresh (no vsync), so drawing goes on in between.
  if (now - last_present >= present_interval) show_if_changed();
  if (paused()) wait_while(paused);
}

int window_wait_for_key() {
  wait_while([] { return !key_waiting() || paused(); });
  return polls_per_look();
}

int window_poll(int polls) {
  look_at_clock(polls);
  return polls_per_look();
}

// Started from a terminal, the closing screen is left there, as the program left it on
// the PC's text screen, with the prompt following at the cursor; cut at the right edge
// of a terminal narrower than 80 columns.
void write_closing_screen() {
  winsize size{};
  const bool known = ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0;
  const std::string text = ansi_closing_screen(TextColors::ansi16, known ? size.ws_col : text_columns);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// Started from a desktop launcher, the window itself keeps the closing screen until a
// key is pressed or the window is closed.
int hold_closing_screen() {
  clear_keys();  // keys typed before the screen was shown do not count
  try {
    window_wait_for_key();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

// The closing screen of QUIT: a window cannot stay after the program ends, so from a
// terminal it is written there; from a launcher the window shows it until a key.
int window_finish(const ProgramExit& exit) {
  int status = exit.status;
  if (exit.reason == exit_reason::end_program) {
    show_window();
    if (isatty(STDOUT_FILENO)) write_closing_screen();
    else status = hold_closing_screen();
  }
  close_window();
  return finish_captures(status);
}

}  // namespace

bool open_window(const WindowOptions& options) {
  // SDL's own handlers would make SIGINT and SIGTERM a window close, ending with 0.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
  SDL_SetMainReady();
  if (!start_video()) return fail("no window");
  if (std::string(SDL_GetCurrentVideoDriver()) == "x11") watch_x11_faults(SDL_getenv("DISPLAY"));
  const int scale = options.scale > 0 ? options.scale : window_scale();
  const Uint32 fullscreen = options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
  hold_library_chatter();  // a Wayland desktop's decorations speak up here
  window = SDL_CreateWindow(face_title().c_str(), SDL_WINDOWPOS_CENTERED,
                            SDL_WINDOWPOS_CENTERED, frame_width * scale, frame_height * scale,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | fullscreen);
  // No vsync: a present must never hold up the drawing.
  if (window) renderer = SDL_CreateRenderer(window, -1, 0);
  const std::string chatter = release_library_chatter();
  if (!window) return fail("cannot open the window", chatter);
  if (!renderer || !make_texture()) return fail("cannot draw in the window", chatter);
  read_refresh_rate();
  SDL_StartTextInput();
  // Each ends the run as the program's own way out does: a recording is finished first.
  for (int number : ending_signals) std::signal(number, catch_signal);
  show_if_changed();
  set_port(Port{window_wait_for_key, window_poll, true, window_finish});
  return true;
}




void show_window() {
  redraw_needed = true;
  show_if_changed();
}

void upload_frame() { upload(blink_visible_at(SDL_GetTicks64())); }
