// Values out of a service's range stop the program with "Illegal function call": the
// message on a new line of the screen, then the end of the run with status 1.
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "faces/memory/memory_face.h"
#include "screen/program_exit.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "support/screen_check.h"

namespace {

// One row of the tables below. The call is held as a function so that it runs inside the test
// body, once the mode is set, and not while the table is being built.
struct ServiceCall {
  const char* what;
  // Limits depend on it: row 26 stops the program in mode 0, while row 30 is accepted in mode 12.
  float mode;  // the screen mode the call is made in
  std::function<void()> call;
};

// Resets the screen before each call, because the row of the message depends on where the cursor
// stands.
void start_in_mode(float mode) {
  start_memory_face({}, 1000);
  reset_screen();
  set_screen_mode(mode);
}

// The text of a row of the text-mode screen, from column 1.
std::string text_mode_row(int row) {
  // Collects characters only; the attributes of the cells are not compared.
  std::string text;
  for (int column = 1; column <= text_columns; ++column) {
    text += static_cast<char>(cell_at(row, column).character);
  }
  return text;
}

// Fractions pin down the rounding, which goes to the nearest whole number with halves to the even
// one: 0.5 becomes row 0 and is refused, 30.6 becomes 31 and is refused.
const ServiceCall illegal_calls[] = {
    {"row 31 in mode 12", 12, [] { locate(31, 1); }},
    {"row 30.6 rounds to 31", 12, [] { locate(30.6f, 1); }},
    {"row 0", 12, [] { locate(0, 1); }},
    {"row 0.5 rounds to 0", 12, [] { locate(0.5f, 1); }},
    {"short form, row 31", 12, [] { locate(31); }},
    {"row 26 in mode 0", 0, [] { locate(26, 1); }},
    {"column 0", 12, [] { locate(1, 0); }},
    {"column 81", 12, [] { locate(1, 81); }},
    {"column 81 in mode 0", 0, [] { locate(1, 81); }},
    {"row not a number", 12, [] { locate(std::numeric_limits<float>::quiet_NaN(), 1); }},
    {"huge row", 12, [] { locate(1e30f, 1); }},
    {"text colour 16 in mode 12", 12, [] { set_text_color(16); }},
    {"text colour -1", 12, [] { set_text_color(-1); }},
    {"text colour 32 in mode 0", 0, [] { set_text_color(32); }},
    {"viewport right corner 640", 12, [] { set_viewport(150, 1, 640, 478, 8, 14); }},
    {"viewport bottom corner 480", 12, [] { set_viewport(150, 1, 638, 480, 8, 14); }},
    {"viewport left corner -1", 12, [] { set_viewport(-1, 1, 638, 478, 8, 14); }},
    {"viewport top corner -1", 12, [] { set_viewport(150, -1, 638, 478, 8, 14); }},
    {"negative radius", 12, [] { draw_ellipse(15, 423, -1, 13, 0.7f); }},
    {"radius -0.6 rounds to -1", 12, [] { draw_ellipse(15, 423, -0.6f, 13, 0.7f); }},
    {"mode 13", 12, [] { set_screen_mode(13); }},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ServiceCall.
void PrintTo(const ServiceCall& c, std::ostream* out) { *out << c.what; }

class IllegalFunctionCall : public ::testing::TestWithParam<ServiceCall> {};

TEST_P(IllegalFunctionCall, StopsWithStatusOneAndTheMessageOnTheScreen) {
  const ServiceCall& c = GetParam();
  start_in_mode(c.mode);
  try {
    c.call();
    // Reached only if the call returned normally. FAIL also leaves the test function, so the
    // screen checks below are skipped.
    FAIL() << c.what << ": no error stop";
  } catch (const ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1) << c.what;
    EXPECT_EQ(exit.reason, exit_reason::error_stop) << c.what;
  }
  // From the start position the message needs no new line and begins on row 1.
  if (screen.mode == ScreenMode::graphics) {
    EXPECT_TRUE(shows_text(1, 1, "Illegal function call", 15)) << c.what;
    EXPECT_TRUE(shows_text(2, 1, "Hit any key to return to system", 15)) << c.what;
  } else {
    // The row is as wide as the screen, so it is cut to the 21 characters of the message before
    // comparing.
    EXPECT_EQ(text_mode_row(1).substr(0, 21), "Illegal function call") << c.what;
    EXPECT_EQ(text_mode_row(2).substr(0, 31), "Hit any key to return to system") << c.what;
  }
}

// Without a name generator the cases are numbered by position, so inserting one renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Calls, IllegalFunctionCall, ::testing::ValuesIn(illegal_calls));

// The accepted neighbours of the refused values: 30.5 rounds to row 30 and -0.5 to radius 0.
const ServiceCall legal_calls[] = {
    {"last row and column in mode 12", 12, [] { locate(30, 80); }},
    {"row 30.5 rounds to 30", 12, [] { locate(30.5f, 1); }},
    {"short form, last row", 12, [] { locate(30); }},
    {"last row and column in mode 0", 0, [] { locate(25, 80); }},
    {"text colour 15 in mode 12", 12, [] { set_text_color(15); }},
    {"text colour 31 in mode 0", 0, [] { set_text_color(31); }},
    {"text colour 0", 12, [] { set_text_color(0); }},
    {"viewport of the whole screen", 12, [] { set_viewport(0, 0, 639, 479, 1, 2); }},
    {"radius 0", 12, [] { draw_ellipse(15, 423, 0, 13, 0.7f); }},
    {"radius -0.5 rounds to 0", 12, [] { draw_ellipse(15, 423, -0.5f, 13, 0.7f); }},
};

class LegalCall : public ::testing::TestWithParam<ServiceCall> {};

TEST_P(LegalCall, DoesNotStop) {
  const ServiceCall& c = GetParam();
  start_in_mode(c.mode);
  EXPECT_NO_THROW(c.call()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Calls, LegalCall, ::testing::ValuesIn(legal_calls));

// Printing "->" leaves the cursor in the middle of row 4, so the message moves to row 5. It
// appears in 12 because the refused colour 16 did not replace the current one.
TEST(ErrorStop, MessageStartsOnANewLineAfterPartOfALine) {
  start_in_mode(12);
  set_text_color(12);
  locate(4, 1);
  print_text("->");
  EXPECT_THROW(set_text_color(16), ProgramExit);
  EXPECT_TRUE(shows_text(4, 1, "->", 12));
  EXPECT_TRUE(shows_text(5, 1, "Illegal function call", 12));
  EXPECT_TRUE(shows_text(6, 1, "Hit any key to return to system", 12));
}

// Column 5 matters: it makes the message start one row further down, on 8. Had row 12 been taken,
// it would not appear there.
TEST(ErrorStop, RefusedValueLeavesTheCursorWhereItWas) {
  start_in_mode(12);
  locate(7, 5);
  EXPECT_THROW(locate(12, 81), ProgramExit);
  // The good row of the faulty call was not taken: the message starts below row 7.
  EXPECT_TRUE(shows_text(8, 1, "Illegal function call", 15));
}

}  // namespace
