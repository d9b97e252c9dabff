// Where the terminal picture goes: 4:3 in the terminal's cells, pixels enlarged by whole
// numbers where they fit, and each row of symbols at its own place.
#include "backends/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/screen.h"
#include "support/scoped_variable.h"

namespace {

struct PlaceCase {
  PixelMode pixels;
  TerminalSize size;
  FramePlace expected;
};

std::string describe(const FramePlace& place) {
  return "at " + std::to_string(place.top) + "," + std::to_string(place.left) + ", " +
         std::to_string(place.columns) + "x" + std::to_string(place.rows) + " cells of " +
         std::to_string(place.cell_width) + "x" + std::to_string(place.cell_height) +
         ", scale " + std::to_string(place.scale);
}

TEST(TerminalPicture, PlaceIsTheLargestFourByThreeInTheTerminal) {
  // Expected by hand: symbols cover columns x rows with columns * cell width : rows * cell
  // height = 4 : 3 (cells twice as high as wide when unknown), to the nearest cell; pixels
  // cover 640 x 480 times the largest whole number that fits above the last row (8 x 16
  // cells when unknown), else 4:3 shrunk to fit, in whole cells; both centred.
  const PlaceCase cases[] = {
      // 100 columns: 37.5 rows, to 38; two rows spare, one above.
      {PixelMode::symbols, {100, 40, 0, 0}, {1, 2, 100, 38, 8, 16, 0}},
      // 24 rows: 64 columns, 16 spare.
      {PixelMode::symbols, {80, 24, 0, 0}, {9, 1, 64, 24, 8, 16, 0}},
      // 10 x 16 cells: 100 columns would need 46.9 rows; 40 rows take 85.3 columns.
      {PixelMode::symbols, {100, 40, 10, 16}, {8, 1, 85, 40, 8, 16, 0}},
      // 16 x 32 cells: 1600 x 1248 pixels above the last row hold 1280 x 960.
      {PixelMode::sixels, {100, 40, 16, 32}, {11, 5, 80, 30, 16, 32, 2}},
      // 800 x 608: 640 x 480 in 40 x 15 cells.
      {PixelMode::kitty, {50, 20, 16, 32}, {6, 3, 40, 15, 16, 32, 1}},
      // 9 x 18 cells: 640 x 480 in 71.1 x 26.7, so 72 x 27 cells.
      {PixelMode::sixels, {100, 40, 9, 18}, {15, 7, 72, 27, 9, 18, 1}},
      // 8 x 16 assumed: 640 x 368 pixels above the last row; 490 x 367 in 62 x 23 cells.
      {PixelMode::iterm2, {80, 24, 0, 0}, {10, 1, 62, 23, 8, 16, 0}},
  };
  for (const PlaceCase& c : cases) {
    FramePlace place = place_frame(c.pixels, c.size);
    EXPECT_EQ(describe(place), describe(c.expected))
        << c.size.columns << "x" << c.size.rows << " cells of " << c.size.cell_width << "x"
        << c.size.cell_height;
  }
}

TEST(TerminalPicture, TinyTerminalsStillGetAPictureOfOneCellAtLeast) {
  for (PixelMode pixels : {PixelMode::symbols, PixelMode::sixels}) {
    FramePlace place = place_frame(pixels, {1, 1, 0, 0});
    EXPECT_GE(place.columns, 1);
    EXPECT_GE(place.rows, 1);
    EXPECT_EQ(place.left, 1);
    EXPECT_EQ(place.top, 1);
  }
}


TEST(TerminalPicture, EachRowOfSymbolsGoesToItsOwnPlace) {
  ScopedVariable term("TERM", "xterm-256color");
  ScopedVariable pixels("VORELINT_TERMINAL_PIXELS", "symbols");
  ScopedVariable colors("VORELINT_TERMINAL_COLORS", "16");
  PictureFormat format = open_terminal_pictures();
  EXPECT_EQ(format.pixels, PixelMode::symbols);
  EXPECT_EQ(format.colors, ColorDepth::indexed16);
  reset_screen();
  screen.mode = ScreenMode::graphics;
  FramePlace place = place_frame(format.pixels, {40, 20, 0, 0});  // 40 x 15 at row 3
  ASSERT_EQ(place.top, 3);
  ASSERT_EQ(place.rows, 15);
  set_frame_place(place);
  std::string frame;
  append_graphics_frame(frame);
  close_terminal_pictures();

  EXPECT_EQ(frame.find('\n'), std::string::npos);
  std::size_t at = 0;
  for (int row = place.top; row < place.top + place.rows; ++row) {
    std::string position = "\x1b[" + std::to_string(row) + ";1H";
    at = frame.find(position, at);
    ASSERT_NE(at, std::string::npos) << "row " << row;
  }
  EXPECT_EQ(frame.find("\x1b[18;1H"), std::string::npos);
  EXPECT_EQ(frame.substr(frame.size() - 4), "\x1b[0m");
}

}  // namespace
