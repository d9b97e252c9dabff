// Entering a screen mode and clearing the screen: what each resets and what it keeps.
#include <algorithm>

#include "screen/picture.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "support/program_setup.h"
#include "support/screen_check.h"

namespace {

bool all_black(const Picture& picture) {
  return std::all_of(picture.colors.begin(), picture.colors.end(),
                     [](std::uint8_t c) { return c == 0; });
}

// Leaves the screen written all over: a viewport with a figure, text, a moved cursor and
// an odd text colour.
void scribble() {
  set_viewport(150, 1, 638, 478, 8, 14);
  plot_point(10, 10, 4);
  set_text_color(3);
  locate(10, 10);
  print_text("abc");
}

using SetScreenMode = OnGraphicsScreen;

TEST_F(SetScreenMode, GraphicsModeResetsEverything) {
  scribble();
  set_screen_mode(12);
  EXPECT_EQ(screen.mode, ScreenMode::graphics);
  Picture picture = screen_picture();
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 480);
  EXPECT_TRUE(all_black(picture));
  EXPECT_EQ(screen.text_color, 15);
  EXPECT_EQ(screen.cursor_row, 1);
  EXPECT_EQ(screen.cursor_column, 1);
  // The viewport is the whole screen again: (0, 0) is the screen's own corner.
  plot_point(0, 0, 5);
  plot_point(639, 479, 6);
  EXPECT_EQ(pixel_at(0, 0), 5);
  EXPECT_EQ(pixel_at(639, 479), 6);
  print_text("A");
  EXPECT_TRUE(shows_text(1, 1, "A", 15));
}

TEST_F(SetScreenMode, TextModeResetsEverything) {
  scribble();
  set_screen_mode(0);
  EXPECT_EQ(screen.mode, ScreenMode::text);
  EXPECT_EQ(screen.text_color, 7);
  EXPECT_EQ(screen.cursor_row, 1);
  EXPECT_EQ(screen.cursor_column, 1);
  Picture picture = screen_picture();
  EXPECT_EQ(picture.width, 640);
  EXPECT_EQ(picture.height, 400);
  EXPECT_TRUE(all_black(picture));
  print_text("A");
  EXPECT_EQ(cell_at(1, 1).character, 'A');
  EXPECT_EQ(cell_at(1, 1).attribute, 7);
}

TEST_F(SetScreenMode, TextModeClearsTextLeftFromBefore) {
  set_screen_mode(0);
  locate(3, 26);
  set_text_color(10);
  print_text("credits");
  set_screen_mode(0);
  EXPECT_TRUE(all_black(screen_picture()));
}

TEST_F(SetScreenMode, ClearScreenBlanksAndHomesTheCursorButKeepsTheColour) {
  scribble();
  clear_screen();
  EXPECT_TRUE(all_black(screen_picture()));
  EXPECT_EQ(screen.cursor_row, 1);
  EXPECT_EQ(screen.cursor_column, 1);
  print_text("B");
  EXPECT_TRUE(shows_text(1, 1, "B", 3));
}

TEST_F(SetScreenMode, TextPictureShowsBlinkingCharactersOnlyInTheirVisiblePhase) {
  set_screen_mode(0);
  locate(9, 24);
  set_text_color(25);  // light blue, blinking
  print_text("\xDB");  // the full block: all 128 pixels of the cell lit
  locate(10, 1);
  set_text_color(9);
  print_text("\xDB");
  auto lit = [](const Picture& p, int row, int column, int color) {
    int count = 0;
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
      for (int x = (column - 1) * 8; x < column * 8; ++x) count += p.colors[y * 640 + x] == color;
    }
    return count;
  };
  Picture visible = screen_picture(true);
  Picture hidden = screen_picture(false);
  EXPECT_EQ(lit(visible, 9, 24, 9), 128);
  EXPECT_EQ(lit(hidden, 9, 24, 0), 128);
  EXPECT_EQ(lit(visible, 10, 1, 9), 128);
  EXPECT_EQ(lit(hidden, 10, 1, 9), 128);
}

}  // namespace
