#pragma once
// What the terminal face writes: the screen as frames (only what changed since the last
// one), the title, and the measure of the terminal they are laid out for.
#include "faces/common/ansi_screen.h"
#include "faces/terminal/terminal_state.h"

// The cells' pixels from the size of the terminal's window where it tells them (as the
// common terminals do), else from its answers; sizes past belief are bounded (see
// terminal_queries.h). The next frame is whole.
void measure_terminal(TerminalState& face);
// The title: the faces' (the speed, a recording, a pause, a note) and the keys that act now.
std::string terminal_title(const FaceCommon& common);
void append_title(TerminalState& face);
// Writes what the terminal takes now of the frame being written.
void write_some(TerminalState& face);
bool screen_changed(const TerminalState& face);
// A frame, or the rest of one, once the last is all written: only what changed since,
// in one write where the terminal takes it all.
void start_frame(TerminalState& face, PaceClock::time_point now);
TextColors text_colors(const TerminalState& face);
