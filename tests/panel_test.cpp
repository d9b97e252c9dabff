// The panel and the menu loop: selection, arrows, handlers and the viewport redraw.
#include <string>

#include "program/console.h"
#include "screen/screen.h"
#include "support/expected_screen.h"
#include "support/screen_check.h"

namespace {

Picture start_up_with_arrow(int selected_row) {
  Picture picture = expected::start_up_screen(notice_text);
  expected::arrows(picture, selected_row);
  return picture;
}

}  // namespace

TEST(Panel, EightAndTwoMoveTheSelectionWithWrapAround) {
  struct Case {
    std::string keys;
    float menu_row;
  } cases[] = {
      {"8", 19},  // Color border up to QUIT
      {"88", 17},
      {"82", 3},  // QUIT down to Color border
      {"2", 5},
      {std::string(8, '2'), 19},
      {std::string(9, '2'), 3},
      {std::string(9, '8'), 3},
      {std::string(8, '8'), 5},
      {"2282", 7},
  };
  for (const Case& c : cases) {
    ProgramRun run = run_keys(c.keys);
    EXPECT_EQ(run.state.menu_row, c.menu_row) << c.keys;
    EXPECT_EQ(run.state.radius, 22) << c.keys;  // the arrow rows were counted to 20
    const int selected = static_cast<int>(c.menu_row) + 1;
    for (int row = 4; row <= 20; row += 2)
      EXPECT_TRUE(shows_text(row, 1, "->", row == selected ? 15 : 12)) << c.keys;
    EXPECT_TRUE(same_picture(screen_picture(), start_up_with_arrow(selected), "selection"))
        << c.keys;
  }
}

// Any other key redraws the arrows and nothing else: the figure stays, the values too.
TEST(Panel, OtherKeysOnlyRedrawTheArrows) {
  Picture expected_screen = expected::default_figure_screen(notice_text);
  expected::arrows(expected_screen, 6);
  for (std::string key : {"x", "+", "-", "4", "0", "9", "<up>", "<down>", "<f1>", "<f10>",
                          "<enter>", "<esc>", "<space>", "<lt>", "<del>"}) {
    ProgramRun run = run_keys("886" "2" + key);
    EXPECT_EQ(run.state.menu_row, 5) << key;
    EXPECT_EQ(run.state.border_color, 14) << key;
    EXPECT_EQ(run.state.internal_color, 8) << key;
    EXPECT_EQ(run.state.angle_step, 0.031f) << key;
    EXPECT_EQ(run.state.focus_distance, 200) << key;
    EXPECT_EQ(run.state.angle_revolution, 3.14f) << key;
    EXPECT_EQ(run.state.curve_colors_text.view(), "RND") << key;
    EXPECT_EQ(run.state.cycle_text.view(), "NO") << key;
    EXPECT_EQ(run.state.go_requested, 0) << key;
    EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "other_key")) << key;
  }
  // A key without a character reads as the single character of code 0.
  ProgramRun run = run_keys("<up>");
  EXPECT_EQ(run.state.last_key.view(), std::string_view("\0", 1));
}

// "6" on an item runs its editor; leaving it refills the viewport, which wipes the figure,
// even when nothing changed.
TEST(Panel, LeavingAnEditorRefillsTheViewport) {
  for (int item = 1; item <= 7; ++item) {
    ProgramRun run = run_keys("886" + std::string(item - 1, '2') + "64");
    EXPECT_EQ(run.state.menu_row, 2 * item + 1) << item;
    EXPECT_TRUE(same_picture(screen_picture(), start_up_with_arrow(2 * item + 2),
                             "editor_left"))
        << "item " << item;
  }
}

TEST(Panel, ChangedColoursShowAsSoonAsTheEditorIsLeft) {
  run_keys("886" "6+4");
  Picture border = expected::start_up_screen(notice_text);
  expected::PanelValues values;
  values.border = " 15 ";
  expected::panel(border, values);
  expected::viewport(border, 8, 15);
  EXPECT_TRUE(same_picture(screen_picture(), border, "border_changed"));

  run_keys("886" "26-4");
  Picture internal = expected::start_up_screen(notice_text);
  values = {};
  values.internal = " 7 ";
  expected::panel(internal, values);
  expected::arrows(internal, 6);
  expected::viewport(internal, 7, 14);
  EXPECT_TRUE(same_picture(screen_picture(), internal, "internal_changed"));
}

// GO: the viewport is refilled, the drawing starts with go_requested back at 0, and the
// random colours go on from the last figure.
TEST(Panel, SixOnGoRedrawsTheViewportAndStartsTheDrawing) {
  ProgramRun run = run_keys("886" "886<after 0>x");
  EXPECT_EQ(run.state.go_requested, 0);
  EXPECT_EQ(run.state.menu_row, 17);
  Picture expected_screen = expected::start_up_screen(notice_text);
  expected::arrows(expected_screen, 0);
  expected::Figure figure(expected_screen);
  figure.begin();
  figure.sweep(0.031f, 3.14f);
  figure.points = 0;
  figure.begin();
  figure.sweep(0.031f, 3.14f, 1);
  expected::prompt(expected_screen);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "second_go"));
}

// Back from the renderer the selection is on Color border, the panel shows the values
// in force, and the figure (drawn with them) stays.
TEST(Panel, RendererReturnsToColorBorderWithTheCurrentValues) {
  ProgramRun run = run_keys("222" "6+4" "2222" "6");
  EXPECT_EQ(run.state.focus_distance, 205);
  EXPECT_EQ(run.state.menu_row, 3);
  Picture expected_screen = expected::start_up_screen(notice_text);
  expected::PanelValues values;
  values.focus = " 205 ";
  expected::panel(expected_screen, values);
  expected::Figure figure(expected_screen);
  figure.focus = 205;
  figure.begin();
  figure.sweep(0.031f, 3.14f);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "focus_205_figure"));
}

// A handler starts in colour 12 when its "6" is the first key read since the panel was
// drawn, else in 15: an editor's first arrow shows it.
TEST(Panel, HandlerStartsInTwelveOnlyAfterAFreshPanel) {
  struct Case {
    std::string keys;
    int arrow_row;
    int arrow_color;
  } cases[] = {
      {"6", 4, 12},        {"x6", 4, 15},      {"26", 6, 15},     {std::string(9, '8') + "6", 4, 15},
      {"886" "6", 4, 12},  {"886" "26", 6, 15}, {"64" "6", 4, 15}, {"886<after 9>xN" "6", 4, 12},
  };
  for (const Case& c : cases) {
    ProgramRun run = run_keys(c.keys);
    EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up) << c.keys;
    EXPECT_TRUE(shows_text(c.arrow_row, 1, "->", c.arrow_color)) << c.keys;
    // The value is shown in 15 on every pass.
    EXPECT_TRUE(shows_text(c.arrow_row, 3, c.arrow_row == 4 ? " 14 " : " 8 ", 15)) << c.keys;
  }
}
