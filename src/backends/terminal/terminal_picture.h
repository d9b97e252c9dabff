#pragma once
// The graphics screen as a terminal picture, made by libchafa: real pixels where the
// terminal shows kitty graphics, sixels or iTerm2 images, else coloured symbols fitted to
// the terminal's cells, always at 4:3.
#include <string>

enum class PixelMode { symbols, sixels, kitty, iterm2 };
enum class ColorDepth { truecolor, indexed256, indexed16 };

struct PictureFormat {
  PixelMode pixels = PixelMode::symbols;
  ColorDepth colors = ColorDepth::indexed16;
};

// The terminal's size in cells and, where it tells them, its cells' pixels (else 0).
struct TerminalSize {
  int columns = 80;
  int rows = 24;
  int cell_width = 0;
  int cell_height = 0;
};

// Where the picture goes and what chafa makes of it.
struct FramePlace {
  int left = 1, top = 1;     // its top-left cell, from 1
  int columns = 1, rows = 1;  // the cells it covers
  int cell_width = 8, cell_height = 16;  // pixels of a cell, as assumed for pixel modes
  int scale = 0;  // pixel modes: the whole-number enlargement, 0 when chafa shrinks it
};

// What the terminal shows, from chafa's terminal database and the environment (TERM,
// TERM_PROGRAM, KITTY_WINDOW_ID and the like); VORELINT_TERMINAL_PIXELS (kitty, sixels,
// iterm2, symbols) and VORELINT_TERMINAL_COLORS (truecolor, 256, 16) override it.
PictureFormat open_terminal_pictures();
void close_terminal_pictures();

// The largest 4:3 place in the terminal: for pixels a whole-number multiple of 640 x 480
// where one fits (one row is kept free below, so that the picture never scrolls).
FramePlace place_frame(PixelMode pixels, const TerminalSize& size);

// Draws at this place from now on.
void set_frame_place(const FramePlace& place);
// Appends the escape sequences that show the graphics screen at the place.
void append_graphics_frame(std::string& out);
// What removes the terminal's pictures where a clear does not (kitty), else "".
const char* clear_pictures_text(PixelMode pixels);
