// QUIT: the closing screen in text mode and the end of the program.
#include <cstring>
#include <string>

#include "program/console.h"
#include "screen/screen.h"
#include "support/screen_check.h"

namespace {

struct Line {
  int row, column, attribute;
  const char* text;
  std::size_t length;
};

const Line closing_lines[] = {
    {3, 26, 10, first_credit_line, 29},
    {4, 26, 11, "    Vorelint company inc.", 25},
    {5, 26, 14, second_credit_line, 16},
    {6, 26, 13, third_credit_line, 21},
    {9, 24, 25, "Thanks for using VORELINT programs.", 35},  // light blue, blinking
    {11, 1, 7, " ", 1},
};

// Every cell of the 80 x 25 screen: the lines where they belong, blank elsewhere.
::testing::AssertionResult shows_closing_screen() {
  if (screen.mode != ScreenMode::text) return ::testing::AssertionFailure() << "not in text mode";
  TextCell expected[25][80];
  for (auto& row : expected)
    for (TextCell& cell : row) cell = TextCell{' ', 7};
  for (const Line& line : closing_lines) {
    for (std::size_t i = 0; i < line.length; ++i) {
      expected[line.row - 1][line.column - 1 + i] =
          TextCell{static_cast<unsigned char>(line.text[i]),
                   static_cast<unsigned char>(line.attribute)};
    }
  }
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const TextCell& want = expected[row - 1][column - 1];
      const TextCell& got = cell_at(row, column);
      if (got.character != want.character || got.attribute != want.attribute) {
        return ::testing::AssertionFailure()
               << "row " << row << " column " << column << ": '" << got.character << "' in "
               << int(got.attribute) << ", expected '" << want.character << "' in "
               << int(want.attribute);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

TEST(ExitScreen, CreditLinesHaveTheirLengths) {
  for (const Line& line : closing_lines) EXPECT_EQ(std::strlen(line.text), line.length);
  EXPECT_STREQ(company_line, "    Vorelint company inc.");
  EXPECT_STREQ(thanks_line, "Thanks for using VORELINT programs.");
}

// The same closing screen from every state of the panel; the viewport is not redrawn
// (in text mode that would stop the program with an error instead).
TEST(ExitScreen, QuitShowsTheClosingScreenAndEndsWithStatusZero) {
  for (std::string keys : {
           "86",                                     // straight from start-up
           "22222222" "6",                           // down to QUIT
           "6+4" "26----4" "222226+4" "226",         // after changes in the editors
           "886" "86",                               // after a figure
           "886<after 300>xN" "86",                  // after a stopped figure
           "2222226+4" "26<after 500>xn" "86",       // after a stopped endless cycle
           "x<up><f1>" "86",                         // after ignored keys
       }) {
    ProgramRun run = run_keys(keys);
    EXPECT_EQ(run.exit.reason, exit_reason::end_program) << keys;
    EXPECT_EQ(run.exit.status, 0) << keys;
    EXPECT_TRUE(shows_closing_screen()) << keys;
    EXPECT_EQ(screen.cursor_row, 12) << keys;
    EXPECT_EQ(screen.cursor_column, 1) << keys;
    EXPECT_EQ(screen.text_color, 7) << keys;
  }
}

// The program ends at once: keys after QUIT are never read.
TEST(ExitScreen, ReadsNoKey) {
  ProgramRun run = run_keys("86" "6+4");
  EXPECT_EQ(run.exit.reason, exit_reason::end_program);
  EXPECT_EQ(run.state.last_key.view(), "6");
  EXPECT_TRUE(shows_closing_screen());
}
