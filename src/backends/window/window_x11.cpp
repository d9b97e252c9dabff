#include "backends/window/window_x11.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "backends/common/face_commands.h"

namespace {

std::string display;

[[noreturn]] void end_with(const std::string& message) {
  std::fprintf(stderr, "vorelint: %s\n", message.c_str());
  // Nothing more can be done on a display that is gone, but a recording is the person's:
  // it is finished as on every other way out.
  const int status = finish_captures(1);
  std::fflush(stderr);
  _exit(status);
}

int on_io_error(Display*) {
  end_with("the X display '" + display + "' was lost (the X server ended or closed the connection)");
}

// An error no request of SDL's own expected: the window, or the display, is not usable.
int on_error(Display* connection, XErrorEvent* event) {
  char text[256] = "";
  XGetErrorText(connection, event->error_code, text, sizeof text);
  end_with("the window on the X display '" + display + "' was lost: " + text + " (request " +
           std::to_string(event->request_code) + ")");
}

}  // namespace

void watch_x11_faults(const char* display_name) {
  display = display_name ? display_name : "";
  XSetIOErrorHandler(on_io_error);
  XSetErrorHandler(on_error);
}
