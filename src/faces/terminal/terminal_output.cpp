/*
 * Frames and titles are appended to face.output, and write_some sends as much of it as the
 * terminal takes, with face.written marking how far it got. start_frame chooses between text and
 * picture and between a whole frame and an update, then reports the frame's size to the pacing
 * before the first write. measure_terminal sets the layout and makes the next frame a whole one,
 * which is also how a failed picture gives way to symbols.
 */
#include "faces/terminal/terminal_output.h"

#include <algorithm>
#include <new>

#include "faces/common/face_commands.h"
#include "faces/common/face_loop.h"
#include "faces/common/recorder.h"
#include "faces/terminal/terminal_pacing.h"
#include "faces/terminal/terminal_session.h"

namespace {

// A picture that cannot be had (no memory for it, its PNG not made) gives way to
// symbols: false, and the next frame is the first in symbols.
bool append_graphics(TerminalState& face, bool whole, FrameOutcome& outcome) {
  try {
    outcome = append_graphics_update(face.picture, face.output, whole, frame_budget(face.pace));
    if (outcome.made) return true;
  } catch (const std::bad_alloc&) {
  }
  // Only the pixel mode is replaced; the colours and the rest of the format are kept.
  PictureFormat symbols = face.picture.format;
  symbols.pixels = PixelMode::symbols;
  set_picture_format(face.picture, symbols);
  return false;
}

}  // namespace

TextColors text_colors(const TerminalState& face) {
  return face.picture.format.colors;
}

void measure_terminal(TerminalState& face) {
  const TerminalAnswers& answers = face.answers;
  TerminalSize size;
  int width = 0, height = 0;
  terminal_size(size.columns, size.rows, width, height);
  if (width <= 0 || height <= 0) {
    width = answers.window_width;
    height = answers.window_height;
  }
  if (answers.cell_width > 0 && answers.cell_height > 0) {
    size.cell_width = answers.cell_width;
    size.cell_height = answers.cell_height;
  }
  // The window's size wins over the answered cell size when it gives a believable cell: 800 by 480
  // pixels with 80 columns and 24 rows make cells of 10 by 20.
  if (width > 0 && height > 0 && plausible_cell(width / size.columns, height / size.rows)) {
    size.cell_width = width / size.columns;
    size.cell_height = height / size.rows;
  }
  // Bounded only after the division above, which needs the real number of columns and rows to give
  // the right cell size.
  size.columns = std::min(size.columns, most_columns);
  size.rows = std::min(size.rows, most_rows);
  if (face.picture.format.pixels == PixelMode::sixels) {
    size.largest_width = answers.sixel_width;
    size.largest_height = answers.sixel_height;
  }
  set_terminal_size(face.picture, size);
  face.columns = size.columns;
  face.redraw_needed = face.clear_needed = true;
}

std::string terminal_title(const FaceCommon& common) {
  std::string title = face_title(common) + " - ";
  // The pause is asked first, so a recording that is paused shows the key that goes on, not the
  // one that stops it.
  if (common.loop.paused) return title + "Shift+F11 goes on";
  if (recording(common.captures.recorder)) return title + "Shift+F9 stops";
  return title + "Shift+F8 screenshot, Shift+F9 record, Shift+F11 pause";
}

void append_title(TerminalState& face) {
  if (!face.type.title_start.empty()) {
    face.output += face.type.title_start + terminal_title(*face.common) + face.type.title_end;
  }
}

void write_some(TerminalState& face) {
  if (face.output.empty()) return;
  if (face.written < face.output.size() && !write_to_terminal(face.output, face.written)) {
    record_hangup();
  }
  const bool all_out = face.written == face.output.size();
  // The pacing is given the total written of this output, not the last step, as it adds it to what
  // was sent before the frame.
  output_written(face.pace, PaceClock::now(), face.written, all_out, !all_out);
  // More bytes sent can complete a status request, so the answers owed are counted after
  // output_written.
  owe_answers(answers_owed(face.pace));
  if (all_out) {
    face.output.clear();
    face.written = 0;
  }
}

bool screen_changed(const TerminalState& face) {
  return screen_view.writes != face.shown_writes || face.redraw_needed;
}

void start_frame(TerminalState& face, PaceClock::time_point now) {
  const PaceClock::time_point started = PaceClock::now();
  // A text screen is written whole on a cleared screen; a picture after other content too.
  const bool whole = face.clear_needed || screen_view.mode != face.shown_mode ||
                     screen_view.mode == ScreenMode::text;
  // Resets the attributes, moves the cursor home and clears the screen, then removes pictures in
  // the way the pixel mode needs.
  if (whole) {
    face.output += "\x1b[0m\x1b[H\x1b[2J";
    face.output += clear_pictures_text(face.picture.format.pixels);
    face.clear_needed = false;
  }
  FrameOutcome outcome;
  if (screen_view.mode == ScreenMode::text) {
    face.output += ansi_text_screen(screen_view.cells, screen_view.cursor_row,
                                    screen_view.cursor_column, text_colors(face), face.columns);
  } else if (!append_graphics(face, whole, outcome)) {
    measure_terminal(face);  // a whole frame again, in symbols
    return;
  }
  face.shown_mode = screen_view.mode;
  face.shown_writes = screen_view.writes;
  face.redraw_needed = false;
  // The request goes last, so its answer shows that the terminal has read the whole frame. It must
  // be in the output before frame_made, which takes the size as the point where the request ends.
  if (status_requests_used(face.pace)) face.output += status_request;
  frame_made(face.pace, now, PaceClock::now() - started, face.output.size(), outcome.more);
  // Comes after frame_made, as output_written ignores bytes until a frame is noted as being
  // written.
  write_some(face);
}
