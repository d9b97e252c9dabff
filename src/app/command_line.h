#pragma once
// vorelint's command line.
#include <string>
#include <vector>

#include "faces/window/window_face.h"
#include "screen/key_script.h"

enum class FaceChoice { automatic, window, terminal };

struct CommandLine {
  bool help = false;
  bool version = false;
  FaceChoice face = FaceChoice::automatic;
  WindowOptions window;
  double speed = 0;    // the starting cap in points per second; 0: full speed
  std::string record;  // --record FILE, or ""
  std::string record_format = "gif";  // --record-format: the recordings' without a name's extension
  KeyScript keys;      // --keys SCRIPT, or the keys of --keys-from PICTURE
  int threads = 0;     // the threads that draw; 0: one a processor, up to 8
  // --pixels and --colors: what the terminal is shown, as VORELINT_TERMINAL_PIXELS and
  // VORELINT_TERMINAL_COLORS say it; "" to find it out.
  std::string pixels, colors;
};

// The usage: the synopsis, then the details, the keys (keys_note_lines, as the window
// shows them) and its end.
extern const char* const synopsis;
extern const char* const usage_details;
extern const char* const usage_end;

// Reads the options in order, up to --help or --version; false with the message, which
// names the option, when one is unknown or its value is bad.
bool read_command_line(int argc, char** argv, CommandLine& line, std::string& error);
