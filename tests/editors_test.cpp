// The editors of the panel's items and GO: values, clamps and what the value row shows.
#include <cmath>
#include <string>

#include "program/console.h"
#include "faces/memory/memory_face.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "support/screen_check.h"

namespace {

// From start-up: down to the item, then "6" to open it.
std::string open_item(int item) { return std::string(item - 1, '2') + "6"; }

std::string times(int count, char key) { return std::string(count, key); }

float field(const ProgramState& s, int item) {
  switch (item) {
    case 1: return s.border_color;
    case 2: return s.internal_color;
    case 3: return s.angle_step;
    case 4: return s.focus_distance;
    case 5: return s.angle_revolution;
    case 6: return s.random_colors;
    case 7: return s.endless_cycle;
  }
  return NAN;
}

// An editor waiting for its next key: the value row shows the arrow in 15 and the value
// in 15, then nothing but blanks up to the viewport.
::testing::AssertionResult editing_row(int item, std::string_view shown) {
  int row = 2 * item + 2;
  auto arrow = shows_text(row, 1, "->", 15);
  if (!arrow) return arrow;
  auto value = shows_text(row, 3, shown, 15);
  if (!value) return value;
  return shows_text(row, 3 + static_cast<int>(shown.size()),
                    std::string(16 - shown.size(), ' '), 0);
}

struct Case {
  int item;
  std::string keys;  // after the editor was opened
  std::string shown;
  float value;  // NAN: not checked here
};

void check_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " keys " + c.keys);
    ProgramRun run = run_keys(open_item(c.item) + "x" + c.keys);
    EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up);
    EXPECT_EQ(run.state.menu_row, 2 * c.item + 1);
    EXPECT_TRUE(editing_row(c.item, c.shown));
    if (!std::isnan(c.value)) {
      EXPECT_EQ(field(run.state, c.item), c.value);
    }
  }
}

}  // namespace

TEST(Editors, ColoursStepByOneAndClampAtFifteenAndZero) {
  check_cases({
      {1, "", " 14 ", 14},
      {1, "+", " 15 ", 15},
      {1, "++", " 15 ", 15},
      {1, "-", " 13 ", 13},
      {1, times(14, '-'), " 0 ", 0},
      {1, times(20, '-'), " 0 ", 0},
      {1, times(20, '-') + "+", " 1 ", 1},
      {2, "", " 8 ", 8},
      {2, times(7, '+'), " 15 ", 15},
      {2, times(9, '+'), " 15 ", 15},
      {2, times(8, '-'), " 0 ", 0},
      {2, times(9, '-'), " 0 ", 0},
  });
}

TEST(Editors, FocusDistanceStepsByFiveBetweenZeroAndFiveHundred) {
  check_cases({
      {4, "", " 200 ", 200},
      {4, "+", " 205 ", 205},
      {4, "-", " 195 ", 195},
      {4, times(60, '+'), " 500 ", 500},
      {4, times(61, '+'), " 500 ", 500},
      {4, times(40, '-'), " 0 ", 0},
      {4, times(41, '-'), " 0 ", 0},
      {4, times(41, '-') + "+", " 5 ", 5},
  });
}

// Shown truncated to thousandths; any "-" that leaves the step below 0.005 sets 0.001.
TEST(Editors, AngleStepShowsTruncatedAndClampsBelowFiveThousandthsToOne) {
  const std::string down_to_clamp = times(26, '-');
  check_cases({
      {3, "", " .03 ", 0.031f},
      {3, "-", " .029 ", NAN},
      {3, times(10, '-'), " .02 ", NAN},
      {3, times(25, '-'), " .005 ", NAN},
      {3, down_to_clamp, " .001 ", 0.001f},
      {3, down_to_clamp + "-", " .001 ", 0.001f},
      {3, down_to_clamp + "+", " .002 ", NAN},
      {3, down_to_clamp + "++", " .003 ", NAN},
      {3, down_to_clamp + "+++", " .004 ", NAN},
      {3, down_to_clamp + "++++", " .005 ", NAN},
      {3, down_to_clamp + "+-", " .001 ", 0.001f},
      {3, down_to_clamp + "++-", " .001 ", 0.001f},
      {3, down_to_clamp + "+++-", " .001 ", 0.001f},
      {3, down_to_clamp + "++++-", " .001 ", 0.001f},
      {3, times(969, '+'), " .999 ", NAN},
      {3, times(970, '+'), " 1 ", 1},
      {3, times(975, '+'), " 1 ", 1},
  });
  // Twenty-five steps down leave the step just below 0.006, above the bound.
  ProgramRun run = run_keys(open_item(3) + times(25, '-'));
  EXPECT_GT(run.state.angle_step, 0.005f);
  EXPECT_LT(run.state.angle_step, 0.006f);
  run = run_keys(open_item(3) + times(969, '+'));
  EXPECT_LT(run.state.angle_step, 1.0f);
}

TEST(Editors, AngleRevolutionShowsTruncatedAndStopsAtZero) {
  check_cases({
      {5, "", " 3.14 ", 3.14f},
      {5, "+", " 3.33 ", NAN},
      {5, "-", " 2.94 ", NAN},
      {5, times(16, '+'), " 6.27 ", NAN},
      {5, times(16, '-'), " 0 ", NAN},
      {5, times(17, '-'), " 0 ", 0},
      {5, times(20, '-') + "+", " .19 ", NAN},
  });
  ProgramRun run = run_keys(open_item(5) + "+");
  EXPECT_NEAR(run.state.angle_revolution, 3.33625, 1e-6);
  run = run_keys(open_item(5) + times(16, '-'));
  EXPECT_GT(run.state.angle_revolution, 0);  // a tiny remainder, shown as 0
  EXPECT_LT(run.state.angle_revolution, 0.01f);
  run = run_keys(open_item(5) + times(40, '+'));  // no upper limit
  EXPECT_NEAR(run.state.angle_revolution, 3.14 + 40 * 0.19625, 1e-4);
}

TEST(Editors, ModeTextsSwitchInPairs) {
  struct ModeCase {
    int item;
    std::string keys;
    std::string_view text;
    float flag;
  } cases[] = {
      {6, "", "RND", 1},   {6, "+", "RND", 1},   {6, "-", "RCH", 0},   {6, "-+", "RND", 1},
      {6, "--", "RCH", 0}, {7, "", "NO", 0},     {7, "-", "NO ", 0},   {7, "+", "YES", 1},
      {7, "+-", "NO ", 0}, {7, "++", "YES", 1},  {7, "+-+", "YES", 1},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " keys " + c.keys);
    ProgramRun run = run_keys(open_item(c.item) + c.keys);
    const ShortText& text = c.item == 6 ? run.state.curve_colors_text : run.state.cycle_text;
    EXPECT_EQ(text.view(), c.text);
    EXPECT_EQ(field(run.state, c.item), c.flag);
    const int row = 2 * c.item + 2;
    // "NO " covers the S of "YES": nothing stays behind the text.
    EXPECT_TRUE(shows_text(row, 3, c.text, 15));
    EXPECT_TRUE(shows_text(row, 3 + static_cast<int>(c.text.size()), "        ", 0));
  }
}

// "4" shows the value in 12 and leaves the editor; the menu loop then redraws the arrows,
// the item's own in 15.
TEST(Editors, FourLeavesWithTheValueInTwelve) {
  struct LeaveCase {
    int item;
    std::string keys;
    std::string_view shown;
  } cases[] = {
      {1, "", " 14 "},   {2, "", " 8 "},    {3, "", " .03 "},   {4, "", " 200 "},
      {5, "", " 3.14 "}, {6, "", "RND"},    {7, "", "NO"},      {1, "+", " 15 "},
      {3, "-", " .029 "}, {5, "+", " 3.33 "}, {5, times(17, '-'), " 0 "}, {7, "+", "YES"},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE("item " + std::to_string(c.item) + " keys " + c.keys);
    ProgramRun before = run_keys(open_item(c.item) + c.keys);
    ProgramRun run = run_keys(open_item(c.item) + c.keys + "4");
    EXPECT_EQ(field(run.state, c.item), field(before.state, c.item));
    EXPECT_EQ(run.state.last_key.view(), "4");
    EXPECT_EQ(run.state.menu_row, 2 * c.item + 1);
    const int row = 2 * c.item + 2;
    EXPECT_TRUE(shows_text(row, 1, "->", 15));
    EXPECT_TRUE(shows_text(row, 3, c.shown, 12));
    // Angle revolution leaves without its four blanks: those of the editing pass stay,
    // so the row looks the same.
    EXPECT_TRUE(shows_text(row, 3 + static_cast<int>(c.shown.size()),
                           std::string(16 - c.shown.size(), ' '), 0));
  }
}

// Inside an editor only "+", "-" and "4" act: the panel keys and the keys without a
// character just show the value again.
TEST(Editors, OtherKeysShowTheValueAgain) {
  for (std::string key : {"8", "2", "6", "x", "<enter>", "<up>", "<down>", "<f1>", "<home>",
                          "<del>"}) {
    ProgramRun run = run_keys("6" + key);
    EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up) << key;
    EXPECT_EQ(run.state.menu_row, 3) << key;
    EXPECT_EQ(run.state.border_color, 14) << key;
    EXPECT_TRUE(editing_row(1, " 14 ")) << key;
    run = run_keys("6" + key + "+");
    EXPECT_EQ(run.state.border_color, 15) << key;  // still in the editor
  }
  ProgramRun run = run_keys("6<f1>");
  EXPECT_EQ(run.state.last_key.view(), std::string_view("\0", 1));
}

TEST(Editors, GoMarksItsArrowInTwelveAndLeavesFifteen) {
  reset_screen();
  set_screen_mode(12);
  start_memory_face({}, 1000);
  ProgramState s;
  s.menu_row = 17;
  request_go(s);
  EXPECT_EQ(s.go_requested, 1);
  EXPECT_TRUE(shows_text(18, 1, "->", 12));
  EXPECT_EQ(screen.text_color, 15);
  EXPECT_EQ(screen.cursor_row, 19);
  EXPECT_EQ(screen.cursor_column, 1);
  EXPECT_EQ(s.menu_row, 17);
}
