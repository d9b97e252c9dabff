// Symbols mode: the panel column read back as the characters the program printed, in
// their colours; the figure in quadrant blocks of the 16 colours; and only the cells that
// changed written again.
#include "backends/terminal/symbols_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/cp437.h"
#include "screen/font.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "support/screen_check.h"

namespace {

bool same_glyph(unsigned char a, unsigned char b) {
  return std::equal(glyph_rows(a), glyph_rows(a) + cell_height, glyph_rows(b));
}

TEST(SymbolsPicture, EveryCharacterPrintedInGraphicsModeIsReadBackInItsColour) {
  run_keys("");
  set_screen_mode(12);
  // All 256 characters, 18 to a row, each row in another colour.
  for (int code = 0; code < 256; ++code) {
    const int row = 1 + code / 18, column = 1 + code % 18;
    locate(static_cast<float>(row), static_cast<float>(column));
    set_text_color(static_cast<float>(1 + row % 15));
    const char text[2] = {static_cast<char>(code), 0};
    print_text(std::string(text, 1));
  }
  for (int code = 0; code < 256; ++code) {
    const int row = 1 + code / 18, column = 1 + code % 18;
    unsigned char character = 0;
    std::uint8_t color = 0;
    ASSERT_TRUE(recognise_character(screen.pixels.data(), row, column, character, color)) << code;
    EXPECT_TRUE(same_glyph(character, static_cast<unsigned char>(code))) << code;
    const bool blank = same_glyph(static_cast<unsigned char>(code), ' ');
    EXPECT_EQ(color, blank ? 7 : 1 + row % 15) << code;
    if (code >= ' ' && code < 127) {
      EXPECT_EQ(character, code);  // ASCII is itself
    }
  }
}

// The rows of the panel as text, from the cells of an 80 x 30 terminal.
std::string panel_row(const SymbolCells& cells, int row) {
  std::string out;
  for (int column = 0; column < 18; ++column) {
    append_utf8(out, cells[static_cast<std::size_t>(row - 1) * 80 + column].symbol);
  }
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

TEST(SymbolsPicture, ThePanelOfTheStartUpScreenIsText) {
  run_keys("2");
  const SymbolCells cells = draw_symbols(place_symbols(80, 30, 0, 0), screen.pixels.data());
  EXPECT_EQ(panel_row(cells, 1), " PARAMETERS :");
  EXPECT_EQ(panel_row(cells, 3), "Color border");
  EXPECT_EQ(panel_row(cells, 4), "-> 14");
  EXPECT_EQ(panel_row(cells, 5), "Internal color");
  EXPECT_EQ(panel_row(cells, 6), "-> 8");
  EXPECT_EQ(panel_row(cells, 14), "->RND");
  EXPECT_EQ(panel_row(cells, 19), "QUIT");
  EXPECT_EQ(panel_row(cells, 28), "Keys 8 2 6 + - 4");
  const SymbolCell arrow = cells[5 * 80], other_arrow = cells[3 * 80];
  EXPECT_EQ(arrow.fg, 15);  // the selected item's arrow is white, the others red
  EXPECT_EQ(other_arrow.fg, 12);
  EXPECT_EQ(arrow.bg, 0);
  EXPECT_FALSE(arrow.own);
  // The ring around the monogram is no glyph: blocks in its colour.
  const SymbolCell ring = cells[26 * 80];
  EXPECT_NE(ring.symbol, U' ');
  EXPECT_EQ(cp437_to_unicode[0xDB], U'\u2588');
}

TEST(SymbolsPicture, FigureCellsAreQuadrantsInTwoOfTheSixteenColours) {
  run_keys("");
  // Cell (row 1, column 19 of 80 x 30) covers x 144 to 151, y 0 to 15, in quadrants of
  // 4 x 8. Grey, with a blue line one pixel wide down its right edge: the right quadrants
  // take its colour; a single blue pixel in a quadrant does not show.
  for (int y = 0; y < 16; ++y) {
    for (int x = 144; x < 152; ++x) pixel_at(x, y) = 8;
    pixel_at(151, y) = 1;
  }
  pixel_at(300, 100) = 1;  // within the cell of row 7, column 39
  const SymbolsPlace place = place_symbols(80, 30, 0, 0);
  const SymbolCells cells = draw_symbols(place, screen.pixels.data());
  const SymbolCell line = cells[18];
  EXPECT_EQ(line.symbol, U'\u2590');  // the right half block
  EXPECT_EQ(line.fg, 1);
  EXPECT_EQ(line.bg, 8);
  EXPECT_FALSE(line.own);
  const SymbolCell point = cells[6 * 80 + 38];
  EXPECT_EQ(point.symbol, U' ');
  EXPECT_EQ(point.bg, 8);
  // Left of the panel and right of the figure nothing is the picture's at 100 columns.
  const SymbolCells wide = draw_symbols(place_symbols(100, 30, 0, 0), screen.pixels.data());
  EXPECT_TRUE(wide[9].own);
  EXPECT_FALSE(wide[10].own);
  EXPECT_FALSE(wide[89].own);
  EXPECT_TRUE(wide[90].own);
}

TEST(SymbolsPicture, OnlyTheCellsThatChangedAreWrittenAgain) {
  SymbolCells cells(4 * 3);
  cells[5] = {U'A', 12, 0, false};
  cells[6] = {U'B', 12, 0, false};
  cells[11] = {U'\u2580', 1, 4, false};
  SymbolCells shown;
  std::string out;
  append_symbol_changes(out, cells, shown, 4, false);
  EXPECT_EQ(out, "\x1b[2;2H\x1b[0;91;40mAB\x1b[3;4H\x1b[0;34;41m\xE2\x96\x80\x1b[0m");
  out.clear();
  append_symbol_changes(out, cells, shown, 4, false);
  EXPECT_EQ(out, "");
  cells[6].symbol = U'C';
  append_symbol_changes(out, cells, shown, 4, true);
  EXPECT_EQ(out, "\x1b[2;3H\x1b[0;38;2;255;85;85;48;2;0;0;0mC\x1b[0m");
  cells[6] = SymbolCell{};  // back to the terminal's own blank
  out.clear();
  append_symbol_changes(out, cells, shown, 4, true);
  EXPECT_EQ(out, "\x1b[2;3H\x1b[0m \x1b[0m");
}

}  // namespace
