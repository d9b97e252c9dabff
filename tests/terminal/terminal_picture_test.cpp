// What the terminal's pictures look like: where they go in the terminal's cells (whole-number
// enlargements of 640 x 480 for pixels, the panel beside the figure for symbols), which
// format the terminal's answers choose, and that every pixel of a frame is the screen's.
#include "faces/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "faces/terminal/sixel_encoder.h"
#include "faces/terminal/symbols_picture.h"
#include "screen/screen.h"
#include "support/scoped_variable.h"
#include "support/screen_check.h"
#include "support/terminal_replay.h"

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
  if (!place.fits) return "too small";
  std::string rows;
  for (int line = 0; line < place.panel_rows; ++line) {
    const int row = place.panel_lines[line];
    const bool starts = line == 0 || place.panel_lines[line - 1] != row - 1;
    const bool ends = line + 1 == place.panel_rows || place.panel_lines[line + 1] != row + 1;
    if (starts) rows += (rows.empty() ? "" : ",") + std::to_string(row);
    if (ends && !starts) rows += "-" + std::to_string(row);
  }
  return "panel " + std::to_string(place.panel_columns) + "x" + std::to_string(place.panel_rows) +
         " at " + std::to_string(place.panel_top) + "," + std::to_string(place.panel_left) +
         " (rows " + rows + "), figure " + std::to_string(place.figure_columns) + "x" +
         std::to_string(place.figure_rows) + " at " + std::to_string(place.figure_top) + "," +
         std::to_string(place.figure_left);
}

TEST(TerminalPicture, SymbolsPutThePanelBesideTheFigureInTheScreensProportions) {
  // The figure (x 144 to 639, 496 x 480 pixels) keeps columns * cell width : rows * cell
  // height at 496 : 480, to the nearest cell, cells twice as high as wide where not known.
  // Below 30 rows the panel leaves out first the rows the program never writes (21 to 24,
  // 29, 30), then the ring's top row 26 and row 2, then the title and notice rows 28
  // and 27; the heading, the items and the prompt's row 25 always stay.
  struct Case {
    int columns, rows, cell_width, cell_height;
    const char* expected;
  } cases[] = {
      // 80 x 30 is the PC's own grid: 18 + 62 columns, 30 rows.
      {80, 30, 0, 0, "panel 18x30 at 1,1 (rows 1-30), figure 62x30 at 1,19"},
      // 50 rows want 103.3 columns; 18 + 103 centred in 160.
      {160, 50, 0, 0, "panel 18x30 at 1,20 (rows 1-30), figure 103x50 at 1,38"},
      // 40 rows want 82.7 columns, 82 are left: 39.7 rows.
      {100, 40, 0, 0, "panel 18x30 at 1,1 (rows 1-30), figure 82x40 at 1,19"},
      // 62 columns are left of 80: 30 of 40 rows, 5 above.
      {80, 40, 0, 0, "panel 18x30 at 6,1 (rows 1-30), figure 62x30 at 6,19"},
      // 24 rows: every row that the program writes, the figure 49.6 columns.
      {80, 24, 0, 0, "panel 18x24 at 1,7 (rows 1-20,25-28), figure 50x24 at 1,25"},
      {80, 22, 0, 0, "panel 18x22 at 1,9 (rows 1,3-20,25,27-28), figure 45x22 at 1,27"},
      // 20 rows: the items and the prompt, as narrow as the panel allows.
      {18, 20, 0, 0, "panel 18x20 at 1,1 (rows 1,3-20,25), figure 0x1 at 10,19"},
      // Below 18 x 20 the panel does not fit.
      {40, 19, 0, 0, "too small"},
      {17, 40, 0, 0, "too small"},
      {40, 12, 0, 0, "too small"},
      // 10 x 16 cells: 40 rows want 66.1 columns.
      {100, 40, 10, 16, "panel 18x30 at 1,9 (rows 1-30), figure 66x40 at 1,27"},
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
  EXPECT_NE(choose_format(xterm, false).colors, TextColors::direct);
  EXPECT_EQ(choose_format(kitty, false).pixels, PixelMode::kitty);
  EXPECT_EQ(choose_format(kitty, false).colors, TextColors::direct);
  EXPECT_EQ(choose_format(silent, false).pixels, PixelMode::symbols);
  EXPECT_EQ(choose_format(silent, true).colors, TextColors::direct);  // terminfo's RGB
  {
    ScopedVariable truecolor("COLORTERM", "truecolor");
    EXPECT_EQ(choose_format(silent, false).colors, TextColors::direct);
  }
  {
    ScopedVariable version("MLTERM", "3.9.0");
    EXPECT_EQ(choose_format(xterm, false).sixel_colors, SixelColors::bytes);
  }
  // xterm names itself: it draws sixels over sixels, and has 1024 registers.
  EXPECT_FALSE(choose_format(xterm, false).sixels_over_sixels);
  EXPECT_EQ(choose_format(xterm, false).sixel_registers, 16);
  TerminalAnswers named = xterm;
  named.version = "XTerm(379)";
  named.sixel_registers = 1024;
  EXPECT_TRUE(choose_format(named, false).sixels_over_sixels);
  EXPECT_EQ(choose_format(named, false).sixel_registers, 1024);
  {
    ScopedVariable forced("VORELINT_TERMINAL_PIXELS", "sixels");
    ScopedVariable sixteen("VORELINT_TERMINAL_COLORS", "256");
    EXPECT_EQ(choose_format(kitty, false).pixels, PixelMode::sixels);
    EXPECT_NE(choose_format(kitty, false).colors, TextColors::direct);
  }
  {
    ScopedVariable forced("VORELINT_TERMINAL_PIXELS", "symbols");
    EXPECT_EQ(choose_format(kitty, false).pixels, PixelMode::symbols);
  }
}

// What a terminal of that size shows after the frames.
TerminalReplay replayed(const TerminalSize& size, const std::string& frames) {
  TerminalReplay replay;
  start_replay(replay, size.columns, size.rows, size.cell_width, size.cell_height);
  feed_replay(replay, frames);
  return replay;
}

// What the terminal is shown, as the terminal face keeps it.
TerminalPicture picture;

// Pictures of the mode from now on, at the terminal's size.
void show_as(PixelMode mode, const TerminalSize& size, int sixel_registers = 16,
             bool sixels_over_sixels = false) {
  PictureFormat format;
  format.pixels = mode;
  format.sixel_registers = sixel_registers;
  format.sixels_over_sixels = sixels_over_sixels;
  set_picture_format(picture, format);
  set_terminal_size(picture, size);
}

// The colour a pixel of colour number `color` shows in: sixel registers are whole percents.
std::uint32_t shown_color(int color, PixelMode mode) {
  const Rgb& rgb = palette[color & 15];
  auto level = [&](int value) {
    return static_cast<std::uint32_t>(mode == PixelMode::sixels ? (sixel_percent(value) * 255 + 50) / 100 : value);
  };
  return level(rgb.red) << 16 | level(rgb.green) << 8 | level(rgb.blue);
}

// The pixels of the picture that differ from the screen enlarged `scale` times.
int differing_pixels(const TerminalReplay& replay, const FramePlace& place, PixelMode mode) {
  const int left = (place.left - 1) * place.cell_width, top = (place.top - 1) * place.cell_height;
  const std::vector<std::uint32_t> pixels = replay_pixels(replay);
  const int width = replay.columns * replay.cell_width;
  int wrong = 0;
  for (int y = 0; y < place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      const int color = screen.pixels[(y / place.scale) * graphics_width + x / place.scale];
      wrong += pixels[static_cast<std::size_t>(top + y) * width + left + x] != shown_color(color, mode);
    }
  }
  return wrong;
}

// The start-up screen at sizes where a wrong row length would slant it, and the default
// figure: decoded, every pixel is the screen's pixel under it, in its colour.
TEST(TerminalPicture, PixelFramesShowEveryPixelOfTheScreenAtEverySize) {
  const TerminalSize sizes[] = {
      {107, 38, 6, 13, 0, 0},   // 642 pixels wide, 1x
      {143, 49, 9, 20, 0, 0},   // 1287 wide, 2x
      {80, 31, 8, 16, 0, 0},    // 640, 1x
      {129, 62, 10, 22, 0, 0},  // 1290 x 1364, 2x
  };
  for (const char* keys : {"", "886"}) {
    run_keys(keys);
    for (PixelMode mode : {PixelMode::sixels, PixelMode::kitty}) {
      for (const TerminalSize& size : sizes) {
        show_as(mode, size);
        const FramePlace place = place_pixels(size);
        ASSERT_GE(place.scale, 1);
        std::string frame;
        ASSERT_TRUE(append_graphics_frame(picture, frame, true));
        EXPECT_EQ(differing_pixels(replayed(size, frame), place, mode), 0)
            << "keys '" << keys << "', " << (mode == PixelMode::sixels ? "sixels " : "kitty ") << describe(place);
      }
    }
  }
}

// Where 640 x 480 does not fit, each pixel is the average of the screen's colours over its
// area (here worked out in floating point, pixel by pixel): kitty's 24-bit PNG gives it to
// the nearest level, sixels to the nearest whole percent where the tile's colours fit in
// the registers, as the panel's do.
TEST(TerminalPicture, ShrunkPicturesAreTheAreaAverageOfTheScreen) {
  run_keys("886");
  const TerminalSize size{80, 24, 6, 13, 0, 0};  // 480 x 299 above the last row: 398 x 298
  const FramePlace place = place_pixels(size);
  ASSERT_EQ(place.scale, 0);
  auto average = [&](int x, int y, int channel) {
    const double x0 = x * 640.0 / place.width, x1 = (x + 1) * 640.0 / place.width;
    const double y0 = y * 480.0 / place.height, y1 = (y + 1) * 480.0 / place.height;
    double sum = 0;
    for (int sy = static_cast<int>(y0); sy < y1; ++sy) {
      for (int sx = static_cast<int>(x0); sx < x1; ++sx) {
        const double w = (std::min(x1, sx + 1.0) - std::max(x0, 1.0 * sx)) * (std::min(y1, sy + 1.0) - std::max(y0, 1.0 * sy));
        const Rgb& rgb = palette[screen.pixels[sy * 640 + sx]];
        sum += w * (channel == 0 ? rgb.red : channel == 1 ? rgb.green : rgb.blue);
      }
    }
    return sum / ((x1 - x0) * (y1 - y0));
  };
  for (PixelMode mode : {PixelMode::kitty, PixelMode::sixels}) {
    show_as(mode, size, 256);
    std::string frame;
    ASSERT_TRUE(append_graphics_frame(picture, frame, true));
    const TerminalReplay replay = replayed(size, frame);
    const int left = (place.left - 1) * place.cell_width, top = (place.top - 1) * place.cell_height;
    // The panel's columns (x below 144 of 640) in sixels; all of the picture in kitty.
    const int width = mode == PixelMode::sixels ? 144 * place.width / 640 : place.width;
    double worst = 0;
    for (int y = 0; y < place.height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::uint32_t shown = replay_pixel(replay, left + x, top + y);
        for (int channel = 0; channel < 3; ++channel) {
          double expected = average(x, y, channel);
          if (mode == PixelMode::sixels) expected = std::round(expected / 2.55) * 2.55;
          const int level = static_cast<int>(shown >> (16 - 8 * channel)) & 255;
          worst = std::max(worst, std::abs(level - expected));
        }
      }
    }
    // Half a level for rounding; in sixels a percent and a half level more.
    EXPECT_LE(worst, mode == PixelMode::sixels ? 3.06 : 0.51) << (mode == PixelMode::sixels ? "sixels" : "kitty");
  }
}

// The rows (of the picture's cells, from 1) of the tiles a frame placed: the panel's, or
// the figure's.
std::string tile_rows(const std::string& frame, const FramePlace& place, bool panel) {
  std::string rows;
  for (std::size_t at = frame.find("\x1b["); at != std::string::npos; at = frame.find("\x1b[", at + 1)) {
    int row = 0, column = 0;
    char end = 0;
    if (std::sscanf(frame.c_str() + at + 2, "%d;%d%c", &row, &column, &end) != 3 || end != 'H') continue;
    if ((column == place.left) == panel) rows += std::to_string(row - place.top + 1) + " ";
  }
  return rows;
}

// A frame after the first sends the tiles that changed: moving the selection changes two
// arrows, two rows of the panel; in sixels over sixels (xterm) only their pixels that
// changed, elsewhere the tiles whole.
TEST(TerminalPicture, OnlyTheTilesThatChangedAreSentAgain) {
  const TerminalSize size{100, 40, 8, 16, 0, 0};
  const FramePlace place = place_pixels(size);
  const int left = (place.left - 1) * place.cell_width, top = (place.top - 1) * place.cell_height;
  struct Case {
    PixelMode mode;
    bool over;
  } cases[] = {{PixelMode::sixels, false}, {PixelMode::sixels, true}, {PixelMode::kitty, false}};
  for (const Case& c : cases) {
    show_as(c.mode, size, 16, c.over);
    run_keys("886");
    const auto before = screen.pixels;
    std::string frames;
    ASSERT_TRUE(append_graphics_frame(picture, frames, true));
    run_keys("8862");  // the selection down from Color border to Internal color
    std::string update;
    ASSERT_TRUE(append_graphics_frame(picture, update, false));
    // The arrows' rows 4 and 6, in the panel's column: nothing of the figure.
    EXPECT_EQ(tile_rows(update, place, true), "4 6 ");
    EXPECT_EQ(tile_rows(update, place, false), "");
    EXPECT_EQ(differing_pixels(replayed(size, frames + update), place, c.mode), 0);
    // What the update draws on its own: the pixels that changed, or the two tiles.
    const TerminalReplay alone = replayed(size, update);
    int wrong = 0;
    for (int y = 0; y < graphics_height; ++y) {
      for (int x = 0; x < graphics_width; ++x) {
        const bool changed = before[y * graphics_width + x] != screen.pixels[y * graphics_width + x];
        const bool in_tiles = x < 144 && (y / 16 == 3 || y / 16 == 5);
        wrong += (replay_pixel(alone, left + x, top + y) != own_color) != (c.over ? changed : in_tiles);
      }
    }
    EXPECT_EQ(wrong, 0) << (c.over ? "sixels over sixels" : c.mode == PixelMode::sixels ? "sixels" : "kitty");
  }
}

// Shrunk below three fifths of the screen, the panel's text could not be read: a sixel or
// kitty terminal that small gets the symbols mode's rule, symbols where the panel fits in
// cells and else the line that says what is needed. At 80 x 24 of 6 x 13 (398 x 298) the
// picture stays.
TEST(TerminalPicture, PixelsTooSmallToReadGiveWayToSymbols) {
  struct Case {
    TerminalSize size;
    const char* shows;  // in the replayed text, or "" for a picture
  } cases[] = {
      {{40, 12, 6, 13, 0, 0}, "Too small: 40 x 12, needs 18 x 20"},
      {{60, 30, 6, 13, 0, 0}, "PARAMETERS :"},
      {{80, 24, 6, 13, 0, 0}, ""},
  };
  run_keys("");
  for (PixelMode mode : {PixelMode::sixels, PixelMode::kitty}) {
    for (const Case& c : cases) {
      show_as(mode, c.size);
      std::string frame;
      ASSERT_TRUE(append_graphics_frame(picture, frame, true));
      const TerminalReplay replay = replayed(c.size, frame);
      const bool picture_drawn = frame.find("\x1bP") != std::string::npos || frame.find("\x1b_G") != std::string::npos;
      if (*c.shows) {
        EXPECT_NE(replay_text(replay).find(c.shows), std::string::npos) << c.size.columns << " x " << c.size.rows;
        EXPECT_FALSE(picture_drawn) << c.size.columns << " x " << c.size.rows;
      } else {
        EXPECT_TRUE(picture_drawn) << c.size.columns << " x " << c.size.rows;
      }
    }
  }
}

// Over a slow connection a frame is cut short at its budget: the panel's changes first,
// then the figure's tiles from where the last frame left off, until the budget is passed.
// Frames that follow at once bring the terminal to the newest screen.
TEST(TerminalPicture, AFrameCutShortGoesOnFromTheNewestScreen) {
  const TerminalSize size{100, 40, 8, 16, 0, 0};
  const FramePlace place = place_pixels(size);
  for (PixelMode mode : {PixelMode::sixels, PixelMode::kitty}) {
    show_as(mode, size);
    run_keys("2222226+4");  // the endless cycle chosen
    std::string frames;
    ASSERT_TRUE(append_graphics_frame(picture, frames, true));
    run_keys("2222226+426<after 200000>x");  // GO, then the prompt
    // A budget of one byte: the panel's changes, the prompt's row among them, and nothing
    // more; then one of the figure's tiles a frame.
    std::string update;
    FrameOutcome outcome = append_graphics_update(picture, update, false, 1);
    EXPECT_TRUE(outcome.made);
    EXPECT_TRUE(outcome.more);
    EXPECT_NE((" " + tile_rows(update, place, true)).find(" 25 "), std::string::npos);
    EXPECT_EQ(tile_rows(update, place, false), "");
    frames += update;
    update.clear();
    outcome = append_graphics_update(picture, update, false, 1);
    EXPECT_TRUE(outcome.more);
    EXPECT_EQ(tile_rows(update, place, true), "");
    const std::string figure_rows = tile_rows(update, place, false);
    EXPECT_EQ(std::count(figure_rows.begin(), figure_rows.end(), ' '), 1) << figure_rows;
    frames += update;
    for (int parts = 0; outcome.more && parts < 1000; ++parts) {
      update.clear();
      outcome = append_graphics_update(picture, update, false, 1);
      frames += update;
    }
    EXPECT_FALSE(outcome.more);
    EXPECT_EQ(differing_pixels(replayed(size, frames), place, mode), 0);
  }
}

// kitty takes an image away as soon as new data for its id comes: each tile's new image
// goes under the other of its two ids, shown over the last one, which is then deleted.
TEST(TerminalPicture, KittyTilesAlternateBetweenTwoImagesAndDeleteTheLastOne) {
  show_as(PixelMode::kitty, {100, 40, 8, 16, 0, 0});
  run_keys("");
  std::string first;
  ASSERT_TRUE(append_graphics_frame(picture, first, true));
  EXPECT_EQ(first.find("a=d"), std::string::npos);  // after a clear: nothing to delete
  std::string ids;
  for (const char* keys : {"2", "", "2"}) {  // the arrow of row 4 red, white, red
    run_keys(keys);
    std::string update;
    ASSERT_TRUE(append_graphics_frame(picture, update, false));
    const std::size_t shown = update.find("a=T,f=100,i=");
    const std::size_t deleted = update.find("\x1b_Ga=d,d=I,i=");
    ASSERT_NE(shown, std::string::npos);
    ASSERT_NE(deleted, std::string::npos);
    EXPECT_LT(shown, deleted);
    ids += update.substr(shown + 12, 4) + " over " + update.substr(deleted + 13, 4) + "; ";
  }
  // Row 4 is the cells' row 3 at 16 pixels a cell: the seventh tile (each row has the
  // panel's and the figure's), whose ids are 7413 and 7414.
  EXPECT_EQ(ids, "7414 over 7413; 7413 over 7414; 7414 over 7413; ");
}

}  // namespace
