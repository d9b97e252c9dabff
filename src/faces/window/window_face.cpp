// The window face: an SDL window that shows the in-memory screen and turns its key
// events into the key queue, its hooks in the faces' loop. All of the program's SDL calls
// are in the window_ files: its video in window_video, its picture in window_show, its
// events in window_events.
#include "faces/window/window_face.h"

#include <SDL2/SDL_timer.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>

#include "faces/common/ansi_screen.h"
#include "faces/common/face_commands.h"
#include "faces/common/face_loop.h"
#include "faces/window/window_events.h"
#include "faces/window/window_frame.h"
#include "faces/window/window_overlay.h"
#include "faces/window/window_show.h"
#include "faces/window/window_video.h"

namespace {

// The poll after every point must cost next to nothing beside a point of some 50 ns:
// pumping the window's events costs 100 to 200 us, so they are pumped about once a
// millisecond while the program draws.
constexpr auto pump_interval = std::chrono::milliseconds(1);
// Under a cap, sleeps shorter than this are not taken (see FaceHooks).
constexpr auto shortest_sleep = std::chrono::microseconds(200);
// A drawing held back under a low cap answers the window at least this often.
constexpr auto longest_sleep = std::chrono::milliseconds(10);

WindowState window;

void pump(PaceClock::time_point now, bool woken) {
  if (woken || now - window.last_pump >= pump_interval) pump_events(window, now);
  // Screenshots, recordings and the title, while drawing and while waiting alike.
  const FaceChange change = attend_to_captures(*window.common, now, window.shown_blink_visible);
  if (attend_to_notes(window, change, now) || change.title) show_title(window);
}

// While drawing, the window shows the screen at the display's refresh rate; nothing
// waits for the display's refresh (no vsync), so drawing goes on in between.
void show(PaceClock::time_point now, bool waiting) {
  if (waiting || now - window.last_present >= window.present_interval) show_if_changed(window);
}

void sleep(PaceClock::time_point until) {
  std::this_thread::sleep_until(std::min(until, PaceClock::now() + longest_sleep));
}

void wait() { wait_for_event(window); }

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
  note_closing(window);
  show_title(window);
  try {
    wait_on_face_for_key(window.common->loop);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
  return 0;
}

// The closing screen of QUIT: a window cannot stay after the program ends, so from a
// terminal it is written there; from a launcher the window shows it until a key.
int finish(const ProgramExit& exit) {
  int status = exit.status;
  if (exit.reason == exit_reason::end_program) {
    show_window();
    if (isatty(STDOUT_FILENO)) write_closing_screen();
    else status = hold_closing_screen();
  }
  close_sdl_window(window);
  return finish_captures(*window.common, status);
}

constexpr FaceHooks hooks{pump, show, sleep, wait, shortest_sleep, finish};

int finish_window_captures(int status) { return finish_captures(*window.common, status); }

}  // namespace

bool open_window(FaceCommon& common, const WindowOptions& options) {
  window.common = &common;
  window.finish_captures = finish_window_captures;
  if (!open_sdl_window(window, options)) return false;
  // Each ends the run as the program's own way out does: a recording is finished first.
  catch_ending_signals();
  show_if_changed(window);
  start_face_loop(common.loop, hooks);
  return true;
}

void show_window() {
  window.redraw_needed = true;
  show_if_changed(window);
}

void upload_frame() { upload(window, blink_visible_at(SDL_GetTicks64())); }
