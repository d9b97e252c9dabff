// The text mode screen as coloured text for a terminal.
#include <gtest/gtest.h>

#include <string>

#include "program/console.h"
#include "faces/common/ansi_screen.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "support/screen_check.h"

namespace {

const std::string reset = "\x1b[0m";
const std::string black = "\x1b[0;40m";
const std::string new_line = "\r\n";

// A row on black: erased (on black), then the text.
std::string row(const std::string& text) { return black + "\x1b[K" + text + reset + new_line; }
const std::string blank_row = row("");

TEST(AnsiScreen, ClosingScreenIsWrittenAtItsRowsOnBlackWithThePromptAtRow12) {
  run_keys("86");
  ASSERT_EQ(screen.cursor_row, 12);
  const std::string expected =
      blank_row + blank_row +
      row(std::string(25, ' ') + "\x1b[0;92;40m" + first_credit_line) +  // 10
      // The company line's four leading blanks show no colour: it starts with the "V".
      row(std::string(29, ' ') + "\x1b[0;96;40m" + "Vorelint company inc.") +  // 11
      row(std::string(25, ' ') + "\x1b[0;93;40m" + second_credit_line) +  // 14
      row(std::string(25, ' ') + "\x1b[0;95;40m" + third_credit_line) +   // 13
      blank_row + blank_row +
      // The blanks after the blinking line do not blink.
      row(std::string(23, ' ') + "\x1b[0;5;94;40m" + thanks_line) +  // 25
      blank_row + blank_row;  // rows 10 and 11; the cursor then stands at row 12, column 1
  EXPECT_EQ(ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column), expected);
  // In 24-bit colours, the VGA's own: light green, on black.
  const std::string direct =
      ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column, TextColors::direct);
  EXPECT_NE(direct.find(std::string(25, ' ') + "\x1b[0;38;2;85;255;85;48;2;0;0;0m" + first_credit_line),
            std::string::npos);
  EXPECT_EQ(direct.substr(0, 18), "\x1b[0;48;2;0;0;0m\x1b[K");  // row 1, blank
  // The closing screen clears the terminal to black first.
  EXPECT_EQ(ansi_closing_screen(), black + "\x1b[H\x1b[2J" + reset + expected);
}

TEST(AnsiScreen, RowsAreWrappedAtWordsInANarrowerTerminal) {
  run_keys("86");
  // 40 columns: the thanks line (columns 24 to 58) breaks after "using", its rest as far
  // right as it fits; the company line (its words from column 30) after "Vorelint". Every
  // line fits, and the cursor goes back up over the lines below its row; a terminal of 80
  // columns or more gets every row whole.
  const std::string narrow = ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column,
                                              TextColors::ansi16, 40);
  for (const std::string& line : {row(std::string(23, ' ') + "\x1b[0;5;94;40m" + "Thanks for using"),
                                  row(std::string(22, ' ') + "\x1b[0;5;94;40m" + "VORELINT programs."),
                                  row(std::string(29, ' ') + "\x1b[0;96;40m" + "Vorelint"),
                                  row(std::string(28, ' ') + "\x1b[0;96;40m" + "company inc.")}) {
    EXPECT_NE(narrow.find(line), std::string::npos) << line << " in " << narrow;
  }
  std::size_t lines = 0;
  for (std::size_t at = 0; (at = narrow.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  const std::string whole = ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column);
  std::size_t whole_lines = 0;
  for (std::size_t at = 0; (at = whole.find("\r\n", at)) != std::string::npos; at += 2) ++whole_lines;
  EXPECT_GT(lines, whole_lines);
  EXPECT_EQ(ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column,
                             TextColors::ansi16, 120),
            whole);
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
                std::to_string(codes[color % 16]) + ";40mx";
  }
  locate(2, 1);
  EXPECT_EQ(ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column),
            black + "\x1b[K" + expected + reset + new_line);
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
            row("\x1b[0;93;40m\xE2\x96\x91\xE2\x98\xBA \xC3\xA9 z"));
}

TEST(AnsiScreen, CursorIsLeftWhereTheScreensCursorStands) {
  reset_screen();
  locate(5, 1);
  print_text("e");
  locate(3, 7);
  // Rows 1 to 5 are written; the cursor goes back up from row 6 to row 3, column 7.
  EXPECT_EQ(ansi_text_screen(screen.cells, screen.cursor_row, screen.cursor_column),
            blank_row + blank_row + blank_row + blank_row + row("\x1b[0;37;40me") +
                "\x1b[3A\x1b[7G");
  reset_screen();
  EXPECT_EQ(ansi_text_screen(screen.cells, 1, 1), "");
}

}  // namespace
