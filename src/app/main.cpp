// vorelint in a window on the desktop, or else in the terminal it was started from.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/console.h"
#include "screen/port.h"
#include "screen/program_exit.h"
#include "screen/screen.h"
#include "files/quoted.h"
#include "files/standard_output.h"
#include "backends/terminal/terminal_backend.h"
#include "backends/window/window_backend.h"

namespace {

constexpr const char* usage =
    "usage: vorelint [--help | --version]\n"
    "Draws families of bent rays in a window, or in the terminal where there is no display,\n"
    "from a panel of parameters at its left.\n"
    "Panel: 8 / 2 move the selection, 6 opens the item; in an item + / - change it and\n"
    "4 leaves it. While drawing, any key asks CONTINUA (S/N): N stops, any other goes on.\n"
    "Window: Alt+Enter fullscreen, Ctrl+F11 / Ctrl+F12 slower / faster drawing.\n"
    "Terminal: Ctrl+F11 / Ctrl+F12 the same; VORELINT_TERMINAL_PIXELS=kitty|sixels|iterm2|\n"
    "symbols and VORELINT_TERMINAL_COLORS=truecolor|256|16 override what it detects.\n";

// The exit status when the command line asks for something other than a run, else -1.
int answer_command_line(int argc, char** argv) {
  if (argc == 1) return -1;
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(usage, stdout);
    return close_standard_output("vorelint");
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::puts("vorelint " VORELINT_VERSION);
    return close_standard_output("vorelint");
  }
  std::fprintf(stderr, "vorelint: unexpected argument %s\n%s",
               quoted(argv[1], quoted_most).c_str(), usage);
  return 2;
}

bool display_named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

// The window where a display server answers; else the terminal on standard input and
// output. Without a display named, no window is tried: SDL would take over the machine's
// own screen (KMSDRM) from an SSH session.
bool choose_face() {
  const bool display = display_named();
  if (display && open_window()) return true;
  std::string cause;
  if (open_terminal(cause)) return true;
  const char* no_window =
      display ? "the display gave no window" : "no display (DISPLAY and WAYLAND_DISPLAY unset)";
  std::fprintf(stderr, "vorelint: %s, and %s\n", no_window, cause.c_str());
  return false;
}

ProgramExit run() {
  ProgramState state;
  try {
    run_program(state);
  } catch (const ProgramExit& exit) {
    return exit;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int answer = answer_command_line(argc, argv);
  if (answer >= 0) return answer;
  reset_screen();
  if (!choose_face()) return 1;
  return port.finish(run());
}
