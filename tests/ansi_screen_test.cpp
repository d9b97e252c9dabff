// The text mode screen as coloured text for a terminal.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "backends/common/ansi_screen.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "support/screen_check.h"

namespace {

const std::string reset = "\x1b[0m";
const std::string new_line = "\r\n";

TEST(AnsiScreen, ClosingScreenIsWrittenAtItsRowsWithThePromptAtRow12) {
  run_keys("86");
  ASSERT_EQ(screen.cursor_row, 12);
  const std::string expected =
      new_line + new_line +
      std::string(25, ' ') + "\x1b[0;92m" + first_credit_line + reset + new_line +   // 10
      // The company line's four leading blanks show no colour: it starts with the "V".
      std::string(29, ' ') + "\x1b[0;96m" + "Vorelint company inc." + reset + new_line +  // 11
      std::string(25, ' ') + "\x1b[0;93m" + second_credit_line + reset + new_line +  // 14
      std::string(25, ' ') + "\x1b[0;95m" + third_credit_line + reset + new_line +   // 13
      new_line + new_line +
      std::string(23, ' ') + "\x1b[0;5;94m" + thanks_line + reset + new_line +       // 25
      new_line + new_line;  // rows 10 and 11; the cursor then stands at row 12, column 1
  EXPECT_EQ(ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column), expected);
}

TEST(AnsiScreen, EachColourHasItsSgrCodeAndBlinkingAddsSgr5) {
  reset_screen();
  // PC order: black blue green cyan red magenta brown grey, then the bright ones.
  const int codes[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
  std::string expected;
  for (int color = 0; color < 32; ++color) {
    set_text_color(static_cast<float>(color));
    print_text("x");
    expected += std::string("\x1b[0;") + (color >= 16 ? "5;" : "") +
                std::to_string(codes[color % 16]) + "mx";
  }
  locate(2, 1);
  EXPECT_EQ(ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column),
            expected + reset + new_line);
}

TEST(AnsiScreen, CharactersAreCodePage437InUtf8AndBlanksKeepTheColour) {
  reset_screen();
  set_text_color(14);
  print_text("\xB0\x01 \x82");  // light shade, smiling face, blank, e acute
  set_text_color(2);
  print_text(" ");  // a blank in another colour changes nothing
  set_text_color(14);
  print_text("z");
  locate(2, 1);
  EXPECT_EQ(ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column),
            "\x1b[0;93m\xE2\x96\x91\xE2\x98\xBA \xC3\xA9 z" + reset + new_line);
}

TEST(AnsiScreen, CursorIsLeftWhereTheScreensCursorStands) {
  reset_screen();
  locate(5, 1);
  print_text("e");
  locate(3, 7);
  // Rows 1 to 5 are written; the cursor goes back up from row 6 to row 3, column 7.
  EXPECT_EQ(ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column),
            new_line + new_line + new_line + new_line + "\x1b[0;37me" + reset + new_line +
                "\x1b[3A\x1b[7G");
  reset_screen();
  EXPECT_EQ(ansi_text_screen(screen.cells, 1, 1), "");
}

}  // namespace
