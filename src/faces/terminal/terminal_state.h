#pragma once
// The terminal face's state, one record for the whole run: what the terminal is and
// shows, the keys read from it, and the frame being written to it.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "faces/common/face_commands.h"
#include "faces/terminal/terminal_keys.h"
#include "faces/terminal/terminal_pacing.h"
#include "faces/terminal/terminal_picture.h"
#include "faces/terminal/terminal_queries.h"
#include "faces/terminal/terminal_type.h"

struct TerminalState {
  FaceCommon* common = nullptr;  // the loop and the captures, which the run keeps
  TerminalType type;
  TerminalPicture picture;  // its format, and what the terminal shows of the graphics screen
  TerminalPace pace;        // when frames go, and how large
  TerminalAnswers answers;
  TerminalKeyDecoder* decoder = nullptr;
  // Decoded, not yet in the key queue: while too many wait (terminal_input.h), the terminal
  // is not read, and the rest of what was typed waits in the terminal's own buffer.
  std::deque<TerminalInput> inputs;
  PaceClock::time_point last_input;  // when bytes last came: an incomplete sequence waits from then
  bool input_incomplete = false;
  std::string output;  // the frame being written, from `written` on
  std::size_t written = 0;
  PaceClock::time_point last_read, last_write;
  int columns = text_columns;
  bool redraw_needed = true;  // the terminal lost the picture: resized, resumed
  bool clear_needed = true;   // what is on the terminal is not where the next frame goes
  ScreenMode shown_mode = ScreenMode::text;
  std::uint64_t shown_writes = 0;  // the screen's count of writes when the last frame was made
};
