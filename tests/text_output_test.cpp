// Printing at the text cursor: whole 8 x 16 cells in mode 12, character cells with their
// attribute in mode 0, and where the cursor goes afterwards.
#include "screen/screen.h"
#include "screen/services.h"
#include "support/program_setup.h"
#include "support/screen_check.h"

namespace {

// Paints the cells of a text row in one colour, so that a test sees which pixels a print
// replaced.
void paint_row(int row, int color) {
  // Text rows count from 1 and pixel rows from 0: row 3 covers pixel rows 32 to 47. The pixels are
  // set directly, so the cursor and the text colour stay as they were.
  for (int y = (row - 1) * cell_height; y < row * cell_height; ++y) {
    for (int x = 0; x < graphics_width; ++x) pixel_at(x, y) = static_cast<std::uint8_t>(color);
  }
}

// True only if all 128 pixels of the cell have the colour, so one stray pixel fails it. Row 5,
// column 9 starts at pixel (64, 64).
bool cell_painted(int row, int column, int color) {
  for (int y = 0; y < cell_height; ++y) {
    for (int x = 0; x < cell_width; ++x) {
      if (pixel_at((column - 1) * cell_width + x, (row - 1) * cell_height + y) != color) {
        return false;
      }
    }
  }
  return true;
}

// The text cursor stands at (row, column).
::testing::AssertionResult cursor_at(int row, int column) {
  if (screen.cursor_row == row && screen.cursor_column == column) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "the cursor is at (" << screen.cursor_row << ", "
                                       << screen.cursor_column << ")";
}

using GraphicsText = OnGraphicsScreen;

// Four characters from column 10 fill columns 10 to 13, the byte 0xEA taking one cell like the
// others. The painted cells on both sides, 9 and 14, must stay untouched.
TEST_F(GraphicsText, EachCharacterReplacesItsWholeCell) {
  paint_row(5, 9);
  set_text_color(14);
  locate(5, 10);
  print_text("Ab \xEA");
  EXPECT_TRUE(shows_text(5, 10, "Ab \xEA", 14));
  EXPECT_TRUE(cell_painted(5, 9, 9));
  EXPECT_TRUE(cell_painted(5, 14, 9));
  EXPECT_TRUE(cursor_at(5, 14));
}

TEST_F(GraphicsText, PrintTextLineEndsAtColumnOneOfTheNextRow) {
  locate(7, 30);
  print_text_line("GO");
  EXPECT_TRUE(shows_text(7, 30, "GO", 15));
  EXPECT_TRUE(cursor_at(8, 1));
  print_text("->");
  EXPECT_TRUE(shows_text(8, 1, "->", 15));
}

// With no characters nothing is drawn, not even a blank, so the cell under the cursor keeps its
// paint.
TEST_F(GraphicsText, EmptyLineOnlyMovesTheCursor) {
  paint_row(3, 6);
  locate(3, 5);
  print_text_line("");
  EXPECT_TRUE(cell_painted(3, 5, 6));
  EXPECT_TRUE(cursor_at(4, 1));
}

TEST_F(GraphicsText, ShortLocateKeepsTheColumn) {
  locate(7, 20);
  locate(9);
  EXPECT_TRUE(cursor_at(9, 20));
  print_text("x");
  EXPECT_TRUE(shows_text(9, 20, "x", 15));
}

// 2.5 goes down to 2 and 3.5 up to 4. Rounding halves up would give row 3, and dropping the
// fraction would give column 3.
TEST_F(GraphicsText, LocateRoundsHalvesToEven) {
  locate(2.5f, 3.5f);
  EXPECT_TRUE(cursor_at(2, 4));
}

// A positive number has a blank where a negative one has its minus, and both end with a blank.
TEST_F(GraphicsText, NumbersPrintTheirTextWithTheClosingBlank) {
  set_text_color(12);
  locate(4, 1);
  print_text("->");
  print_number(14);
  EXPECT_TRUE(shows_text(4, 1, "-> 14 ", 12));
  // The arrow takes two columns and the number four (blank, 1, 4, blank), so the cursor waits in
  // column 7.
  EXPECT_EQ(screen.cursor_column, 7);
  locate(12, 3);
  print_number_line(-1.5f);
  EXPECT_TRUE(shows_text(12, 3, "-1.5 ", 12));
  EXPECT_TRUE(cursor_at(13, 1));
}

// Only the drawing in the last cell is checked, not where the cursor goes after it.
TEST_F(GraphicsText, LastRowAndColumnAreUsable) {
  locate(30, 80);
  print_text("Z");
  EXPECT_TRUE(shows_text(30, 80, "Z", 15));
}

class TextModeCells : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { start_screen(0); }
};

TEST_P(TextModeCells, HoldTheCharacterAndTheTextColour) {
  int attribute = GetParam();
  set_text_color(static_cast<float>(attribute));
  // Spreads the attributes over rows 1 to 25: 24 prints in row 25, and 25 starts again in row 1.
  int row = 1 + attribute % 25;
  locate(static_cast<float>(row), 40);
  print_text("Q\xEC");
  EXPECT_EQ(cell_at(row, 40).character, 'Q');
  EXPECT_EQ(cell_at(row, 40).attribute, attribute);
  // A code above 127 must come back as 236, not as a negative char.
  EXPECT_EQ(cell_at(row, 41).character, 0xEC);
  EXPECT_EQ(cell_at(row, 41).attribute, attribute);
  EXPECT_EQ(cell_at(row, 42).character, ' ');
  EXPECT_EQ(screen.cursor_column, 42);
}

// The end of the range is left out, so the attributes run from 0 to 31.
INSTANTIATE_TEST_SUITE_P(Attributes, TextModeCells, ::testing::Range(0, 32));

TEST(TextModeLines, PrintTextLineGoesToTheNextRow) {
  start_screen(0);
  locate(25, 1);
  EXPECT_EQ(screen.cursor_row, 25);
  locate(9, 24);
  set_text_color(25);
  print_text_line("Thanks");
  EXPECT_TRUE(cursor_at(10, 1));
  // The word fills columns 24 to 29, so these two cells are its first and last letters.
  EXPECT_EQ(cell_at(9, 24).character, 'T');
  EXPECT_EQ(cell_at(9, 29).character, 's');
  EXPECT_EQ(cell_at(9, 29).attribute, 25);
}

}  // namespace
