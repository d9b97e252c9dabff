// Start-up: the screen and the record as the first wait for a key finds them.
#include <cstring>

#include "program/console.h"
#include "screen/screen.h"
#include "support/expected_screen.h"
#include "support/screen_check.h"

TEST(StartUp, ShowsTitleRingNoticeViewportAndPanel) {
  ASSERT_EQ(std::strlen(notice_text), 16u);
  ProgramRun run = run_keys("");
  EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up);
  ASSERT_EQ(screen.mode, ScreenMode::graphics);
  EXPECT_TRUE(same_picture(screen_picture(), expected::start_up_screen(notice_text),
                           "start_up"));
}

TEST(StartUp, TheRingSpansItsPixelsAroundTheMonogram) {
  run_keys("");
  // The step that reaches x = y sets its points too; the ends of both axes.
  const int ring[][2] = {{7, 417}, {23, 417}, {7, 429}, {23, 429},
                         {4, 423}, {26, 423}, {15, 415}, {15, 431}};
  for (const auto& p : ring) EXPECT_EQ(pixel_at(p[0], p[1]), 13) << p[0] << "," << p[1];
  for (int y = 400; y < 448; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (pixel_at(x, y) == 13 && (y < 416 || y > 431)) {
        // Outside the title's glyph cells only the ring draws in 13.
        EXPECT_TRUE(x >= 4 && x <= 26 && y >= 415 && y <= 431) << x << "," << y;
      }
    }
  }
}

TEST(StartUp, PanelValuesFillTheirColumnsInTheirColours) {
  run_keys("");
  EXPECT_TRUE(shows_text(4, 1, "->", 15));
  EXPECT_TRUE(shows_text(4, 3, " 14 ", 12));
  EXPECT_TRUE(shows_text(4, 7, " ", 12));
  EXPECT_TRUE(shows_text(6, 1, "-> 8  ", 12));
  EXPECT_TRUE(shows_text(8, 1, "-> .03   ", 12));
  EXPECT_TRUE(shows_text(10, 1, "-> 200   ", 12));
  EXPECT_TRUE(shows_text(12, 1, "-> 3.14   ", 12));
  EXPECT_TRUE(shows_text(14, 1, "->RND", 12));
  EXPECT_TRUE(shows_text(16, 1, "->NO", 12));
  // Nothing beyond the values: row 4 ends at column 7, row 8 at 9, row 14 at 5.
  for (int row : {4, 6, 8, 10, 12, 14, 16, 18, 20}) {
    for (int x = 10 * 8; x < 150 - 1; ++x)
      for (int y = (row - 1) * 16; y < row * 16; ++y) ASSERT_EQ(pixel_at(x, y), 0);
  }
  EXPECT_FALSE(shows_text(4, 8, "4", 12));
  EXPECT_FALSE(shows_text(8, 6, "1", 12));  // truncated, not ".031"
}

TEST(StartUp, GivesTheRecordItsStartingValues) {
  ProgramRun run = run_keys("");
  const ProgramState& s = run.state;
  EXPECT_EQ(s.center_x, 250);
  EXPECT_EQ(s.center_y, 240);
  EXPECT_EQ(s.focus_distance, 200);
  EXPECT_EQ(static_cast<double>(s.angle_step), 0.03099999949336052);
  EXPECT_EQ(s.internal_color, 8);
  EXPECT_EQ(s.border_color, 14);
  EXPECT_EQ(s.angle_revolution, 3.14f);
  EXPECT_EQ(s.curve_colors_text.view(), "RND");
  EXPECT_EQ(s.random_colors, 1);
  EXPECT_EQ(s.cycle_text.view(), "NO");  // two characters until the item is changed
  EXPECT_EQ(s.endless_cycle, 0);
  EXPECT_EQ(s.menu_row, 3);
  EXPECT_EQ(s.angle, 0);
  EXPECT_EQ(s.point_count, 0);
  EXPECT_EQ(s.go_requested, 0);
  EXPECT_EQ(run.random_seed, 327680u);
  // The first key is awaited with the cursor under the panel and the colour 12.
  EXPECT_EQ(screen.cursor_row, 21);
  EXPECT_EQ(screen.cursor_column, 1);
  EXPECT_EQ(screen.text_color, 12);
}
