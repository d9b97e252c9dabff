// vorelint in a window on the desktop, or else in the terminal it was started from.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "app/command_line.h"
#include "program/console.h"
#include "screen/keyboard.h"
#include "screen/current_face.h"
#include "screen/program_exit.h"
#include "screen/screen.h"
#include "files/standard_output.h"
#include "faces/common/face_commands.h"
#include "faces/common/speed_cap.h"
#include "program/drawing_threads.h"
#include "faces/terminal/terminal_face.h"
#include "faces/window/window_face.h"
#include "faces/window/window_notes.h"

namespace {

bool display_named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

constexpr const char* no_display = "no display (DISPLAY and WAYLAND_DISPLAY unset)";

bool open_chosen_window(FaceCommon& common, const WindowOptions& options) {
  if (display_named()) return open_window(common, options);
  std::fprintf(stderr, "vorelint: --window: %s\n", no_display);
  return false;
}

bool open_chosen_terminal(FaceCommon& common) {
  std::string cause;
  if (open_terminal(common, cause)) return true;
  std::fprintf(stderr, "vorelint: --terminal: %s\n", cause.c_str());
  return false;
}

// The window where a display server answers; else the terminal on standard input and
// output. Without a display named, no window is tried: SDL would take over the machine's
// own screen (KMSDRM) from an SSH session.
bool choose_face(FaceCommon& common, const WindowOptions& options) {
  const bool display = display_named();
  if (display && open_window(common, options)) return true;
  std::string cause;
  if (open_terminal(common, cause)) return true;
  const char* no_window = display ? "the display gave no window" : no_display;
  std::fprintf(stderr,
               "vorelint: %s, and %s\n"
               "vorelint: start it on a desktop or in a terminal; without either, vorelint-shot\n"
               "vorelint: draws its screens into files from keys (vorelint-shot --help)\n",
               no_window, cause.c_str());
  return false;
}

bool open_face(FaceCommon& common, const CommandLine& line) {
  switch (line.face) {
    case FaceChoice::window: return open_chosen_window(common, line.window);
    case FaceChoice::terminal: return open_chosen_terminal(common);
    case FaceChoice::automatic: break;
  }
  return choose_face(common, line.window);
}

}  // namespace

int main(int argc, char** argv) {
  CommandLine line;
  std::string error;
  if (!read_command_line(argc, argv, line, error)) {
    std::fprintf(stderr, "vorelint: %s\n%s(vorelint --help tells more)\n", error.c_str(), synopsis);
    return 2;
  }
  if (line.help) {
    std::string usage = std::string(synopsis) + usage_details;
    for (const std::string& note : keys_note_lines()) usage += note + "\n";
    return write_standard_output("vorelint", usage + usage_end);
  }
  if (line.version) return write_standard_output("vorelint", "vorelint " VORELINT_VERSION "\n");
  // The terminal's mode as the command line gives it, as its variables would.
  if (!line.pixels.empty()) setenv("VORELINT_TERMINAL_PIXELS", line.pixels.c_str(), 1);
  if (!line.colors.empty()) setenv("VORELINT_TERMINAL_COLORS", line.colors.c_str(), 1);
  // The speed cap, pause and the captures, for whichever face opens.
  FaceCommon common;
  set_speed_cap(common.loop.speed, line.speed);
  set_drawing_threads(line.threads != 0 ? line.threads : default_drawing_threads());
  // Past a limit on file sizes a recording's write fails, and the recording is said lost;
  // the run goes on.
  std::signal(SIGXFSZ, SIG_IGN);
  common.captures.recorder.format = line.record_format;
  if (!line.record.empty() && !record_from_start(common, line.record, error)) {
    std::fprintf(stderr, "vorelint: --record: %s\n", error.c_str());
    return 4;
  }
  reset_screen();
  if (!open_face(common, line)) return finish_captures(common, 1);
  type_at_start(std::move(line.keys.keys), line.keys.end_after);
  return current_face.finish(run_until_end());
}
