#include "faces/window/window_x11.h"

#include <SDL2/SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// What Xlib's error handlers, which carry no record, reach: the display's name, and the
// captures to finish.
struct X11Watch {
  std::string display;
  int (*finish_captures)(int status) = nullptr;
  Display* unwatched = nullptr;  // the clipboard's connection
  bool closing = false;  // the window is being closed on purpose
  std::atomic<bool> unwatched_lost{false};
};
X11Watch watch;

[[noreturn]] void end_with(const std::string& message) {
  std::fprintf(stderr, "vorelint: %s\n", message.c_str());
  // Nothing more can be done on a display that is gone, but a recording is the person's:
  // it is finished as on every other way out.
  const int status = watch.finish_captures ? watch.finish_captures(1) : 1;
  std::fflush(stderr);
  _exit(status);
}

int on_io_error(Display* connection) {
  // The clipboard's connection, on the clipboard's thread: its thread stays here, and the
  // window's own connection, on the program's thread, tells the loss and finishes the
  // captures (two threads doing so at once would race over the recording).
  if (connection == watch.unwatched) {
    watch.unwatched_lost.store(true);
    for (;;) pause();
  }
  end_with("the X display '" + watch.display + "' was lost (the X server ended or closed the connection)");
}

// An error no request of SDL's own expected: the window, or the display, is not usable.
// Once the window is being closed, an error about it (a request SDL sent it just before,
// whose error comes back as the connection closes) says nothing the run needs to hear.
int on_error(Display* connection, XErrorEvent* event) {
  if (watch.closing || connection == watch.unwatched) return 0;
  char text[256] = "";
  XGetErrorText(connection, event->error_code, text, sizeof text);
  end_with("the window on the X display '" + watch.display + "' was lost: " + text + " (request " +
           std::to_string(event->request_code) + ")");
}

// SDL's own connection to the window's X display, or null on another driver.
Display* connection_of(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

void watch_x11_faults(const char* display_name, int (*finish_captures)(int status)) {
  watch.display = display_name ? display_name : "";
  watch.finish_captures = finish_captures;
  XSetIOErrorHandler(on_io_error);
  XSetErrorHandler(on_error);
}

void ignore_x11_errors_of(_XDisplay* connection) { watch.unwatched = connection; }
bool ignored_x11_connection_lost() { return watch.unwatched_lost.load(); }
void closing_x11_window() { watch.closing = true; }

bool on_x11(SDL_Window* window) { return connection_of(window) != nullptr; }

// Reads a property of the root window only, which no window manager can make a fault of.
bool x11_window_manager(SDL_Window* window) {
  Display* connection = connection_of(window);
  if (!connection) return true;
  const Atom check = XInternAtom(connection, "_NET_SUPPORTING_WM_CHECK", False);
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = XGetWindowProperty(connection, DefaultRootWindow(connection), check, 0, 1,
                                        False, XA_WINDOW, &type, &format, &items, &after, &data);
  const bool named = status == Success && type == XA_WINDOW && items == 1;
  if (data) XFree(data);
  return named;
}

std::string x11_resources(SDL_Window* window) {
  Display* connection = connection_of(window);
  const char* resources = connection ? XResourceManagerString(connection) : nullptr;
  return resources ? resources : "";
}
