// Symbols mode: the panel column read back as the characters the program printed, in
// their colours; the figure in quadrant blocks of the 16 colours; and only the cells that
// changed written again.
#include "faces/terminal/symbols_picture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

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

// A row of the terminal's cells as text, from `column` (from 0), 18 cells long.
std::string cells_text(const SymbolCells& cells, int columns, int row, int column) {
  std::string out;
  for (int at = column; at < column + 18; ++at) {
    append_utf8(out, cells[static_cast<std::size_t>(row - 1) * columns + at].symbol);
  }
  return out.substr(0, out.find_last_not_of(' ') + 1);
}

std::string panel_row(const SymbolCells& cells, int row) { return cells_text(cells, 80, row, 0); }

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

// On terminals of fewer than 30 rows every line the program writes in the panel stays
// text, in its order: its heading, the items with their values, GO and QUIT, the prompt
// of a drawing that a key interrupted, and where there is room the notice line.
TEST(SymbolsPicture, EveryLineOfThePanelIsTextWhereverThePanelFits) {
  run_keys("2222226+426<after 1000>x");  // the endless cycle, then its prompt
  const std::map<int, std::string> lines = {
      {1, " PARAMETERS :"}, {3, "Color border"}, {4, "-> 14"}, {5, "Internal color"},
      {6, "-> 8"}, {7, "Angle's step"}, {8, "-> .03"}, {9, "Focus distance"},
      {10, "-> 200"}, {11, "Angle revolution"}, {12, "-> 3.14"}, {13, "Curve colors"},
      {14, "->RND"}, {15, "Infinitive cicle"}, {16, "->YES"}, {17, "GO"}, {18, "->"},
      {19, "QUIT"}, {20, "->"}, {25, "CONTINUA (S/N)"}, {28, "Keys 8 2 6 + - 4"}};
  for (auto [columns, rows] : {std::pair{80, 30}, {80, 24}, {160, 50}, {60, 22}, {18, 20}}) {
    const SymbolsPlace place = place_symbols(columns, rows, 0, 0);
    ASSERT_TRUE(place.fits) << columns << "x" << rows;
    const SymbolCells cells = draw_symbols(place, screen.pixels.data());
    std::string shown, expected;
    for (int line = 0; line < place.panel_rows; ++line) {
      const auto text = lines.find(place.panel_lines[line]);
      if (text == lines.end()) continue;  // a row left blank, or the ring's
      shown += cells_text(cells, columns, place.panel_top + line, place.panel_left - 1) + "|";
      expected += text->second + "|";
    }
    EXPECT_EQ(shown, expected) << columns << "x" << rows;
    const std::string prompt = "CONTINUA (S/N)|";
    EXPECT_NE(shown.find(prompt), std::string::npos) << columns << "x" << rows;
    EXPECT_EQ(shown.find("Keys") != std::string::npos, rows >= 22) << columns << "x" << rows;
  }
}

// Below 18 x 20 cells one line says that the terminal is too small, cut at its width.
TEST(SymbolsPicture, ATerminalTooSmallForThePanelSaysSoInOneLine) {
  run_keys("");
  const SymbolCells cells = draw_symbols(place_symbols(40, 12, 0, 0), screen.pixels.data());
  EXPECT_EQ(cells_text(cells, 40, 1, 0) + cells_text(cells, 40, 1, 18), "Too small: 40 x 12, needs 18 x 20");
  for (std::size_t at = 40; at < cells.size(); ++at) EXPECT_EQ(cells[at], SymbolCell{}) << at;
  const SymbolCells narrow = draw_symbols(place_symbols(12, 30, 0, 0), screen.pixels.data());
  EXPECT_EQ(cells_text(narrow, 12, 1, 0).substr(0, 12), "Too small: 1");
}

// Where the figure is higher than the panel's 30 rows, the panel's column is black all
// the way down, as the screen is: not the terminal's own background.
TEST(SymbolsPicture, ThePanelsColumnIsBlackAsFarDownAsTheFigure) {
  run_keys("");
  for (auto [columns, rows] : {std::pair{160, 50}, {100, 40}}) {
    const SymbolsPlace place = place_symbols(columns, rows, 0, 0);
    const SymbolCells cells = draw_symbols(place, screen.pixels.data());
    for (int row = place.figure_top; row < place.figure_top + place.figure_rows; ++row) {
      for (int column = place.panel_left; column < place.figure_left; ++column) {
        const SymbolCell& cell = cells[static_cast<std::size_t>(row - 1) * columns + column - 1];
        EXPECT_FALSE(cell.own) << columns << "x" << rows << " at " << row << "," << column;
        if (row >= place.panel_top + place.panel_rows) {
          EXPECT_EQ(cell, (SymbolCell{U' ', 0, 0, false}));
        }
      }
    }
  }
}

// A figure cell shows in two colours the ground (its most common colour) and what else it
// holds, in the quadrants that hold it: a line one pixel wide keeps its half, and a lone
// point of the figure shows as the quadrant it stands in, in its own colour.
TEST(SymbolsPicture, FigureCellsShowWhatTheyHoldInQuadrants) {
  run_keys("");
  // At 80 x 30 the figure's cell of row r, column c (from 19) covers x 144 + 8 (c - 19) to
  // 8 more, y 16 (r - 1) to 16 more, in quadrants of 4 x 8; the viewport is grey (8).
  for (int y = 0; y < 16; ++y) {
    for (int x = 144; x < 152; ++x) pixel_at(x, y) = 8;
    pixel_at(151, y) = 1;  // a blue line down the right edge of row 1, column 19
  }
  pixel_at(309, 98) = 12;   // a red point: row 7, column 39 (x 304 to 311), top right
  pixel_at(313, 124) = 13;  // two magenta points and a yellow one: row 8, column 40, bottom left
  pixel_at(314, 125) = 14;
  pixel_at(315, 124) = 13;
  const SymbolsPlace place = place_symbols(80, 30, 0, 0);
  const SymbolCells cells = draw_symbols(place, screen.pixels.data());
  auto at = [&](int row, int column) { return cells[static_cast<std::size_t>(row - 1) * 80 + column - 1]; };
  EXPECT_EQ(at(1, 19), (SymbolCell{U'\u2590', 1, 8, false}));  // the right half block
  EXPECT_EQ(at(7, 39), (SymbolCell{U'\u259D', 12, 8, false}));  // the top right quadrant
  EXPECT_EQ(at(8, 40), (SymbolCell{U'\u2596', 13, 8, false}));  // bottom left, the commoner colour
  EXPECT_EQ(at(9, 40), (SymbolCell{U' ', 8, 8, false}));        // nothing but the ground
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
  append_symbol_changes(out, cells, shown, 4, TextColors::ansi16);
  EXPECT_EQ(out, "\x1b[2;2H\x1b[91;40mAB\x1b[3;4H\x1b[34;41m\xE2\x96\x80\x1b[0m");
  out.clear();
  append_symbol_changes(out, cells, shown, 4, TextColors::ansi16);
  EXPECT_EQ(out, "");
  // Only a colour that differs from the one in force and shows is set again: a full
  // block's background and a blank's foreground do not.
  cells[6] = {U'C', 12, 0, false};
  cells[7] = {U'D', 14, 0, false};
  cells[8] = {U'\u2588', 14, 3, false};
  cells[9] = {U' ', 9, 3, false};
  append_symbol_changes(out, cells, shown, 4, TextColors::direct);
  EXPECT_EQ(out,
            "\x1b[2;3H\x1b[38;2;255;85;85;48;2;0;0;0mC\x1b[38;2;255;255;85mD"
            "\x1b[3;1H\xE2\x96\x88\x1b[48;2;0;170;170m \x1b[0m");
  cells[6] = SymbolCell{};  // back to the terminal's own blank
  out.clear();
  append_symbol_changes(out, cells, shown, 4, TextColors::direct);
  EXPECT_EQ(out, "\x1b[2;3H ");
  // Within a region only.
  cells[0] = cells[11] = {U'E', 15, 1, false};
  out.clear();
  append_symbol_changes(out, cells, shown, 4, TextColors::ansi16, {2, 0, 3, 4});
  EXPECT_EQ(out, "\x1b[3;4H\x1b[97;44mE\x1b[0m");
}

// A terminal of 8 colours (terminfo's colors#8) gets nothing but the SGR its entry has:
// reset, the 8 foregrounds and backgrounds, bold. A light foreground is bold (taken off
// again only by a reset, with both colours), or the nearest of the 8 where there is no
// bold; a light background is the nearest of the 8, dark grey the light one.
TEST(SymbolsPicture, EightColoursAreTheEightWithBoldForTheLightOnes) {
  SymbolCells cells(4);
  cells[0] = {U'A', 14, 0, false};      // yellow
  cells[1] = {U'B', 2, 0, false};       // green after it: the bold taken off
  cells[2] = {U' ', 2, 8, false};       // dark grey behind: light grey
  cells[3] = {U'\u2588', 12, 1, false};  // light red
  SymbolCells shown;
  std::string out;
  append_symbol_changes(out, cells, shown, 4, TextColors::ansi8);
  EXPECT_EQ(out, "\x1b[1;1H\x1b[1;33;40mA\x1b[0;32;40mB\x1b[47m \x1b[1;31m\xE2\x96\x88\x1b[0m");
  shown.clear();
  out.clear();
  append_symbol_changes(out, cells, shown, 4, TextColors::ansi8_plain);
  EXPECT_EQ(out, "\x1b[1;1H\x1b[33;40mA\x1b[32mB\x1b[47m \x1b[31m\xE2\x96\x88\x1b[0m");
}

// The Linux console's font has the half blocks but no quadrants; ASCII has neither. The
// default figure drawn in each uses only what it has, and the panel's text stays text.
TEST(SymbolsPicture, HalfBlocksAndAsciiWhereTheFontHasNoQuadrants) {
  run_keys("886");
  const SymbolsPlace place = place_symbols(80, 30, 0, 0);
  const SymbolCells quadrants = draw_symbols(place, screen.pixels.data());
  const std::u32string halves = U" \u2580\u2584\u258C\u2590\u2588";
  for (SymbolGlyphs glyphs : {SymbolGlyphs::halves, SymbolGlyphs::ascii}) {
    const SymbolCells cells = draw_symbols(place, screen.pixels.data(), glyphs);
    int figure_cells = 0, drawn = 0;
    std::string panel_text;
    for (int row = 0; row < place.rows; ++row) {
      for (int column = 0; column < place.columns; ++column) {
        const std::size_t at = static_cast<std::size_t>(row) * place.columns + column;
        const char32_t symbol = cells[at].symbol;
        if (column >= place.figure_left - 1) {
          EXPECT_TRUE(glyphs == SymbolGlyphs::ascii ? symbol < 0x7F : halves.find(symbol) != std::u32string::npos)
              << "row " << row << ", column " << column << ": U+" << std::hex << static_cast<unsigned>(symbol);
          // Where the quadrants show points of the figure, so does this (in its colour).
          if (quadrants[at].symbol != U' ') {
            ++figure_cells;
            drawn += symbol != U' ' || cells[at].bg == quadrants[at].fg;
          }
        } else if (row == 0 && symbol < 0x7F) {
          panel_text += static_cast<char>(symbol);
        }
      }
    }
    EXPECT_NE(panel_text.find("PARAMETERS :"), std::string::npos) << panel_text;
    EXPECT_GT(drawn, figure_cells * 9 / 10) << drawn << " of " << figure_cells;
  }
}

}  // namespace
