#pragma once
// The one in-memory screen, as the services write it: every write bumps its count of
// writes. The faces only read it (face.h).
#include "screen/screen_model.h"

extern Screen screen;

// The screen as the program finds it when it starts: the 80 x 25 text mode, blank.
void reset_screen();

int text_rows();  // of the current mode: 30 or 25

inline std::uint8_t& pixel_at(int x, int y) { return screen.pixels[y * graphics_width + x]; }
inline TextCell& cell_at(int row, int column) {
  return screen.cells[(row - 1) * text_columns + (column - 1)];
}
