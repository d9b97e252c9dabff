// What the terminal's pictures look like: where they go in the terminal's cells (whole-number
// enlargements of 640 x 480 for pixels, the panel beside the figure for symbols), which
// format the terminal's answers choose, and that every pixel of a frame is the screen's.
#include "backends/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <string>

#include "backends/terminal/symbols_picture.h"
#include "screen/screen.h"
#include "support/scoped_variable.h"
#include "support/screen_check.h"
#include "support/sixel_decoder.h"

namespace {

std::string describe(const FramePlace& place) {
  return "at " + std::to_string(place.top) + "," + std::to_string(place.left) + ", " +
         std::to_string(place.columns) + "x" + std::to_string(place.rows) + " cells, " +
         std::to_string(place.width) + "x" + std::to_string(place.height) + " pixels, scale " +
         std::to_string(place.scale);
}

FramePlace expected_place(int top, int left, int columns, int rows, int width, int height,
                          int scale) {
  FramePlace place;
  place.top = top;
  place.left = left;
  place.columns = columns;
  place.rows = rows;
  place.width = width;
  place.height = height;
  place.scale = scale;
  return place;
}

TEST(TerminalPicture, PixelsAreTheLargestWholeMultipleThatFitsTheWindowAndTheLimit) {
  // Expected by hand: 640 x 480 times the largest whole number that fits the columns and
  // all rows but the last, and the terminal's limit; 4:3 shrunk only where 1x does not
  // fit; 8 x 16 cells where not known; centred on whole cells.
  struct Case {
    TerminalSize size;
    FramePlace expected;
  } cases[] = {
      // xterm's 6 x 13 font, 110 x 40: 640 / 6 = 106.7 columns, 480 / 13 = 36.9 rows.
      {{110, 40, 6, 13, 1000, 1000}, expected_place(2, 2, 107, 37, 640, 480, 1)},
      // xterm, 1300 x 1000 pixels: 2x would fit the window, not its 1000 x 1000 limit.
      {{216, 76, 6, 13, 1000, 1000}, expected_place(20, 55, 107, 37, 640, 480, 1)},
      // kitty at 1400 x 1100 in 9 x 20 cells: 1395 x 1080 above the last row hold 2x.
      {{155, 55, 9, 20, 0, 0}, expected_place(4, 7, 143, 48, 1280, 960, 2)},
      // 16 x 32 cells: 1600 x 1248 hold 2x in 80 x 30 cells.
      {{100, 40, 16, 32, 0, 0}, expected_place(5, 11, 80, 30, 1280, 960, 2)},
      // mlterm's 10 x 19 cells, 80 x 40: 800 x 741 hold 1x in 64 x 26 (25.3) cells.
      {{80, 40, 10, 19, 0, 0}, expected_place(7, 9, 64, 26, 640, 480, 1)},
      // Exactly 640 x 480 above the last row.
      {{80, 31, 8, 16, 0, 0}, expected_place(1, 1, 80, 30, 640, 480, 1)},
      // Not known, 80 x 24: 640 x 368 take 490 x 367 in 62 x 23 cells.
      {{80, 24, 0, 0, 0, 0}, expected_place(1, 10, 62, 23, 490, 367, 0)},
      // A limit below 640 x 480 shrinks the picture too.
      {{200, 80, 10, 20, 600, 600}, expected_place(29, 71, 60, 23, 600, 450, 0)},
      // One cell: still a picture.
      {{1, 1, 0, 0, 0, 0}, expected_place(1, 1, 1, 1, 8, 6, 0)},
      // Sizes no terminal has (a forged answer, a kernel's window of 65535 x 65535 pixels):
      // never more than 12 times the screen, 7680 x 5760, and no overflow on the way.
      {{3000, 1000, 999999, 999999, 0, 0}, expected_place(500, 1500, 1, 1, 7680, 5760, 12)},
      {{65535, 65535, 512, 512, 0, 0}, expected_place(32762, 32761, 15, 12, 7680, 5760, 12)},
      {{2000, 1000, 9, 18, 99999, 99999}, expected_place(340, 574, 854, 320, 7680, 5760, 12)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(place_pixels(c.size)), describe(c.expected))
        << c.size.columns << "x" << c.size.rows << " cells of " << c.size.cell_width << "x"
        << c.size.cell_height << ", limit " << c.size.largest_width << "x" << c.size.largest_height;
  }
}

std::string describe(const SymbolsPlace& place) {
  return "panel " + std::to_string(place.panel_columns) + "x" + std::to_string(place.panel_rows) +
         " at " + std::to_string(place.panel_top) + "," + std::to_string(place.panel_left) +
         ", figure " + std::to_string(place.figure_columns) + "x" +
         std::to_string(place.figure_rows) + " at " + std::to_string(place.figure_top) + "," +
         std::to_string(place.figure_left);
}

TEST(TerminalPicture, SymbolsPutThePanelBesideTheFigureInTheScreensProportions) {
  // The figure (x 144 to 639, 496 x 480 pixels) keeps columns * cell width : rows * cell
  // height at 496 : 480, to the nearest cell, cells twice as high as wide where not known.
  struct Case {
    int columns, rows, cell_width, cell_height;
    const char* expected;
  } cases[] = {
      // 80 x 30 is the PC's own grid: 18 + 62 columns, 30 rows.
      {80, 30, 0, 0, "panel 18x30 at 1,1, figure 62x30 at 1,19"},
      // 50 rows want 103.3 columns; 18 + 103 centred in 160.
      {160, 50, 0, 0, "panel 18x30 at 1,20, figure 103x50 at 1,38"},
      // 40 rows want 82.7 columns, 82 are left: 39.7 rows.
      {100, 40, 0, 0, "panel 18x30 at 1,1, figure 82x40 at 1,19"},
      // 62 columns are left of 80: 30 of 40 rows, 5 above.
      {80, 40, 0, 0, "panel 18x30 at 6,1, figure 62x30 at 6,19"},
      // 24 rows: the panel's first 24, the figure 49.6 columns.
      {80, 24, 0, 0, "panel 18x24 at 1,7, figure 50x24 at 1,25"},
      // 10 x 16 cells: 40 rows want 66.1 columns.
      {100, 40, 10, 16, "panel 18x30 at 1,9, figure 66x40 at 1,27"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe(place_symbols(c.columns, c.rows, c.cell_width, c.cell_height)), c.expected)
        << c.columns << "x" << c.rows;
  }
}

TEST(TerminalPicture, TheTerminalsAnswersChooseTheFormat) {
  ScopedVariable pixels("VORELINT_TERMINAL_PIXELS", nullptr);
  ScopedVariable colors("VORELINT_TERMINAL_COLORS", nullptr);
  ScopedVariable colorterm("COLORTERM", nullptr);
  ScopedVariable mlterm("MLTERM", nullptr);
  ScopedVariable term("TERM", "xterm");
  TerminalAnswers xterm;
  xterm.answered = xterm.sixels = true;
  TerminalAnswers kitty;
  kitty.answered = kitty.kitty = true;
  TerminalAnswers silent;

  EXPECT_EQ(choose_format(xterm, false).pixels, PixelMode::sixels);
  EXPECT_EQ(choose_format(xterm, false).sixel_colors, SixelColors::percent);
  EXPECT_FALSE(choose_format(xterm, false).direct_colors);
  EXPECT_EQ(choose_format(kitty, false).pixels, PixelMode::kitty);
  EXPECT_TRUE(choose_format(kitty, false).direct_colors);
  EXPECT_EQ(choose_format(silent, false).pixels, PixelMode::symbols);
  EXPECT_TRUE(choose_format(silent, true).direct_colors);  // terminfo's RGB
  {
    ScopedVariable truecolor("COLORTERM", "truecolor");
    EXPECT_TRUE(choose_format(silent, false).direct_colors);
  }
  {
    ScopedVariable version("MLTERM", "3.9.0");
    EXPECT_EQ(choose_format(xterm, false).sixel_colors, SixelColors::bytes);
  }
  {
    ScopedVariable forced("VORELINT_TERMINAL_PIXELS", "sixels");
    ScopedVariable sixteen("VORELINT_TERMINAL_COLORS", "256");
    EXPECT_EQ(choose_format(kitty, false).pixels, PixelMode::sixels);
    EXPECT_FALSE(choose_format(kitty, false).direct_colors);
  }
  {
    ScopedVariable forced("VORELINT_TERMINAL_PIXELS", "symbols");
    EXPECT_EQ(choose_format(kitty, false).pixels, PixelMode::symbols);
  }
}

// The start-up screen as a sixel frame at sizes where a wrong row length would slant it:
// decoded, every pixel is the screen's pixel under it, in its own register.
TEST(TerminalPicture, SixelFramesShowEveryPixelOfTheScreenAtEverySize) {
  run_keys("886");
  struct Case {
    TerminalSize size;
    int scale;
  } cases[] = {
      {{107, 38, 6, 13, 0, 0}, 1},   // 642 pixels wide
      {{143, 49, 9, 20, 0, 0}, 2},   // 1287 wide
      {{80, 31, 8, 16, 0, 0}, 1},    // 640
      {{129, 62, 10, 22, 0, 0}, 2},  // 1290 x 1342
      {{90, 27, 8, 16, 0, 0}, 0},    // 720 x 416: shrunk to 554 x 415
  };
  PictureFormat format;
  format.pixels = PixelMode::sixels;
  set_picture_format(format);
  for (const Case& c : cases) {
    set_terminal_size(c.size);
    const FramePlace place = place_pixels(c.size);
    ASSERT_EQ(place.scale, c.scale);
    std::string frame;
    ASSERT_TRUE(append_graphics_frame(frame, true));
    const std::string position =
        "\x1b[" + std::to_string(place.top) + ";" + std::to_string(place.left) + "H";
    ASSERT_EQ(frame.substr(0, position.size()), position);
    const DecodedSixels decoded = decode_sixels(frame.substr(position.size()));
    ASSERT_TRUE(decoded.error.empty()) << decoded.error;
    ASSERT_EQ(decoded.width, place.width);
    ASSERT_EQ(decoded.height, place.height);
    int wrong = 0;
    for (int y = 0; y < place.height; ++y) {
      for (int x = 0; x < place.width; ++x) {
        const int expected = screen.pixels[(y * 480 / place.height) * 640 + x * 640 / place.width];
        wrong += decoded.registers[static_cast<std::size_t>(y) * decoded.width + x] != expected;
      }
    }
    EXPECT_EQ(wrong, 0) << describe(place);
  }
}

// kitty takes an image away as soon as new data for its id comes: each frame is a new
// image under the other of two ids, shown over the last one, which is then deleted.
TEST(TerminalPicture, KittyFramesAlternateBetweenTwoImagesAndDeleteTheLastOne) {
  run_keys("");
  PictureFormat format;
  format.pixels = PixelMode::kitty;
  set_picture_format(format);
  set_terminal_size({100, 40, 8, 16, 0, 0});
  std::string ids;
  for (int frame = 0; frame < 3; ++frame) {
    std::string out;
    ASSERT_TRUE(append_graphics_frame(out, frame == 0));
    const std::size_t shown = out.find("a=T,f=100,i=");
    const std::size_t deleted = out.find("\x1b_Ga=d,d=I,i=");
    ASSERT_NE(shown, std::string::npos);
    ASSERT_NE(deleted, std::string::npos);
    EXPECT_LT(shown, deleted);
    ids += out.substr(shown + 12, 4) + " over " + out.substr(deleted + 13, 4) + "; ";
  }
  EXPECT_EQ(ids, "7401 over 7402; 7402 over 7401; 7401 over 7402; ");
}

}  // namespace
