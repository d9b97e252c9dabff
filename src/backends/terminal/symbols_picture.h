#pragma once
// The graphics screen in the terminal's own characters, for terminals without pixels.
// The panel column (text columns 1 to 18, everything the program prints) is shown as
// real characters in their colours: a cell of the screen that holds one glyph of the
// font in one colour on black becomes that character. The figure beside it (the
// viewport with its frame, from column 19) is drawn in quadrant blocks, each cell in two
// of the 16 colours, fitted to the terminal with the screen's proportions.
#include <cstdint>
#include <string>
#include <vector>

struct SymbolsPlace {
  int columns = 80, rows = 30;  // the terminal's
  int panel_left = 1, panel_top = 1, panel_columns = 18, panel_rows = 30;
  int figure_left = 19, figure_top = 1, figure_columns = 62, figure_rows = 30;
};

// The panel at the left of the figure, both from the top row where the figure is as high
// as the terminal, side by side and centred. Cells are taken to be twice as high as wide
// unless their pixels are known (then 0 is passed for neither).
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

// The cells of the terminal for the graphics screen's 640 x 480 colour numbers.
SymbolCells draw_symbols(const SymbolsPlace& place, const std::uint8_t* pixels);

// The character a text cell of the graphics screen (columns and rows from 1) shows, with
// its colour, or false where the cell holds anything else than one glyph on black.
bool recognise_character(const std::uint8_t* pixels, int row, int column, unsigned char& character,
                         std::uint8_t& color);

// Appends what turns the cells `shown` into `cells` on the terminal (positions, colours and
// characters of the cells that differ), and makes shown the same as cells. direct: colours
// as 24-bit RGB (exact), else as the 16 ANSI colours.
void append_symbol_changes(std::string& out, const SymbolCells& cells, SymbolCells& shown,
                           int columns, bool direct);
