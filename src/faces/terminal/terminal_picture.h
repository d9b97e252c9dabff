#pragma once
// The graphics screen as a terminal picture: real pixels where the terminal shows kitty
// images or sixels (iTerm2 images when asked for), 640 x 480 enlarged by the largest
// whole number that fits, or area-averaged where even 1x does not; else the terminal's
// own characters (symbols_picture). After the first, a frame sends only what changed:
// the tiles of the picture (picture_tiles), the cells of the symbols.
#include <cstddef>
#include <string>

#include <vector>

#include "faces/common/ansi_screen.h"
#include "faces/terminal/picture_tiles.h"
#include "faces/terminal/pixel_raster.h"
#include "faces/terminal/sixel_encoder.h"
#include "faces/terminal/symbols_picture.h"
#include "faces/terminal/terminal_queries.h"

enum class PixelMode { symbols, sixels, kitty, iterm2 };

struct PictureFormat {
  PixelMode pixels = PixelMode::symbols;
  // Text and symbols in 24-bit colours, the 16 ANSI ones, or the 8 of a terminal that has
  // only those (terminfo's colors#8), in the characters its font has.
  TextColors colors = TextColors::ansi16;
  SymbolGlyphs glyphs = SymbolGlyphs::quadrants;
  SixelColors sixel_colors = SixelColors::percent;
  int sixel_registers = 16;  // the colours one sixel image may have (a shrunk picture's)
  // A sixel image may leave pixels as they were, over an older image (xterm): then a
  // frame draws only the pixels that changed. Other terminals (mlterm) show an image's
  // undrawn pixels in the background instead.
  bool sixels_over_sixels = false;
};

// The terminal's size in cells and, where known, its cells' pixels and the largest
// picture it takes.
struct TerminalSize {
  int columns = 80, rows = 24;
  int cell_width = 0, cell_height = 0;        // 0: not known
  int largest_width = 0, largest_height = 0;  // 0: no limit known
};

// Where a pixel picture goes: its top-left cell, the cells it covers, its pixels.
struct FramePlace {
  int left = 1, top = 1;
  int columns = 1, rows = 1;
  int width = 640, height = 480;
  int cell_width = 8, cell_height = 16;  // as taken: 8 x 16 where not known
  int scale = 1;                          // the whole-number enlargement; 0: shrunk to fit
};

// What the terminal shows, from its answers and, for colours, its type (terminfo's RGB
// or Tc, its number of colours and whether it has bold) and COLORTERM;
// VORELINT_TERMINAL_PIXELS (kitty, sixels, iterm2, symbols; or the pixels given, where
// not empty) and VORELINT_TERMINAL_COLORS (truecolor, 256, 16, 8) override it. Kitty images
// come first, then sixels; a terminal that answered kitty's query also takes 24-bit
// colours; xterm, which names itself, draws sixels over sixels. The Linux console
// (TERM=linux) gets the half blocks its font has, a locale that is not UTF-8 ASCII.
PictureFormat choose_format(const TerminalAnswers& answers, bool terminfo_direct_colors,
                            int terminfo_colors = 16, bool terminfo_bold = true);

// The largest picture made, whatever the terminal says of itself: 12 times the screen
// across, more than any display of today shows.
constexpr int largest_picture_width = 7680, largest_picture_height = 7680;

// The largest whole-number multiple of 640 x 480 that fits the terminal above its last
// row (so that the picture never scrolls), within its limit and the largest picture; 4:3
// shrunk to fit only where 640 x 480 does not fit. Centred, on whole cells.
FramePlace place_pixels(const TerminalSize& size);

// The smallest a shrunk picture is made: below three fifths of the screen (384 x 288) the
// font's 8 x 16 glyphs come out under 5 x 10 pixels and the panel cannot be read; there
// the terminal gets symbols instead, or the line that says it is too small.
constexpr int smallest_legible_width = 384;
// Whether the pixels at this place are too small to read, and symbols are shown instead.
constexpr bool pixels_too_small(const FramePlace& place) {
  return place.scale == 0 && place.width < smallest_legible_width;
}

// What the terminal is shown, and how: the format, the places of the picture and of the
// symbols, and what the terminal shows now, so that a frame sends only what changed.
struct TerminalPicture {
  PictureFormat format;
  TerminalSize size;
  FramePlace place;
  bool in_symbols = true;  // symbols shown: the format's, or pixels too small to read
  SymbolsPlace symbols_place;
  SymbolCells shown_cells;  // what the terminal shows in symbols mode
  int next_symbol_row = 0;  // where the figure's rows go on after a frame cut short
  Raster wanted, shown;     // the picture as it is, and as the terminal shows it
  std::vector<Tile> tiles;
  std::vector<int> kitty_ids;        // each tile's image now
  std::size_t next_figure_tile = 0;  // where the figure's tiles go on after a frame cut short
};

// Shows pictures of this format at this size from now on.
void set_picture_format(TerminalPicture& picture, const PictureFormat& format);
void set_terminal_size(TerminalPicture& picture, const TerminalSize& size);

struct FrameOutcome {
  bool made = true;   // false: the picture could not be made (a PNG encoding failure)
  bool more = false;  // what changed did not all fit in the budget: the rest waits
};
// Appends what shows the graphics screen: everything when `whole` (after the terminal was
// cleared), else what changed since the last time. The panel's changes come first and
// always all of them; the figure's follow, from where the last frame left off, until
// `budget` bytes are passed (one part at least). Where the picture could not be made,
// nothing was appended.
FrameOutcome append_graphics_update(TerminalPicture& picture, std::string& out, bool whole,
                                    std::size_t budget);
// All of it, whatever its size.
bool append_graphics_frame(TerminalPicture& picture, std::string& out, bool whole);
// What removes the terminal's pictures where a clear does not (kitty), else "".
const char* clear_pictures_text(PixelMode pixels);
