#pragma once
// The graphics screen in the terminal's own characters, for terminals without pixels.
// The panel column (the text columns left of the figure, everything the program prints)
// is shown as real characters in their colours: a cell of the screen that holds one glyph
// of the font in one colour on black becomes that character. The figure beside it (the
// viewport with its frame) is drawn in quadrant blocks, each cell in two of the 16
// colours, fitted to the terminal with the screen's proportions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "faces/common/ansi_screen.h"
#include "program/layout.h"
#include "screen/face.h"

// The characters the figure is drawn in: quadrant blocks (U+2596 to U+259F) and the half
// blocks; the half blocks alone, where the terminal's font has no quadrants (the Linux
// console's); or ASCII, where the characters are not UTF-8.
enum class SymbolGlyphs { quadrants, halves, ascii };

// The fewest rows that hold the panel: its heading, its nine items with their arrows
// (rows 1 and 3 to 20) and the prompt's row.
constexpr int fewest_panel_rows = 20;

struct SymbolsPlace {
  int columns = 80, rows = 30;  // the terminal's
  bool fits = true;  // the panel has room; else one line says that the terminal is too small
  int panel_left = 1, panel_top = 1, panel_columns = ::panel_columns, panel_rows = 30;
  // The screen's text rows the panel shows, from the top: all 30 where there is room,
  // else without the rows the program leaves blank, then without the title lines.
  std::array<std::uint8_t, graphics_text_rows> panel_lines{};
  int figure_left = ::panel_columns + 1, figure_top = 1;
  int figure_columns = text_columns - ::panel_columns, figure_rows = 30;
};

// The panel at the left of the figure, both from the top row where the figure is as high
// as the terminal, side by side and centred; the panel's column is black from the
// figure's top to its bottom. Cells are taken to be twice as high as wide unless their
// pixels are known (then 0 is passed for neither).
SymbolsPlace place_symbols(int columns, int rows, int cell_width, int cell_height);

// One cell of the terminal: a character in the colours fg on bg (0 to 15), or blank in
// the terminal's own colours.
struct SymbolCell {
  char32_t symbol = ' ';
  std::uint8_t fg = 0, bg = 0;
  bool own = true;  // outside the picture: the terminal's own colours
  bool operator==(const SymbolCell&) const = default;
};
using SymbolCells = std::vector<SymbolCell>;  // rows of `columns` cells

// The cells of the terminal for the graphics screen's 640 x 480 colour numbers; where the
// panel does not fit, the one line that says so. A colour that does not show (a full
// block's background, a blank's foreground) is the one that does. With halves, each
// cell's quadrants become the nearest half block; with ASCII, the nearest character of
// ASCII (a full block a blank in its colour), and the panel's characters beyond ASCII
// are drawn as the figure is.
SymbolCells draw_symbols(const SymbolsPlace& place, const std::uint8_t* pixels,
                         SymbolGlyphs glyphs = SymbolGlyphs::quadrants);

// The character a text cell of the graphics screen (columns and rows from 1) shows, with
// its colour, or false where the cell holds anything else than one glyph on black.
bool recognise_character(const std::uint8_t* pixels, int row, int column, unsigned char& character,
                         std::uint8_t& color);

// A rectangle of cells, rows and columns counted from 0, the ends excluded.
struct CellRegion {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// Appends what turns the cells `shown` into `cells` on the terminal (positions, colours and
// characters of the cells that differ), and makes shown the same as cells: within the
// region, or everywhere; the colours as `colors` says (ansi_screen.h). The terminal's own
// colours are taken to be in force at the start, and are again at the end.
void append_symbol_changes(std::string& out, const SymbolCells& cells, SymbolCells& shown,
                           int columns, TextColors colors, CellRegion region);
void append_symbol_changes(std::string& out, const SymbolCells& cells, SymbolCells& shown,
                           int columns, TextColors colors);
