// The finite sweep: whole screens of the program against figures computed in the test.
#include <algorithm>
#include <climits>
#include <string>

#include "program/console.h"
#include "faces/memory/memory_face.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "program/renderer.h"
#include "support/expected_screen.h"
#include "support/panel_return.h"
#include "support/program_setup.h"
#include "support/screen_check.h"

namespace {

constexpr float step = 0.031f;
constexpr float limit = 3.14f;

// Selects GO from start-up: up twice from Color border.
const std::string go = "886";
// Curve colors to RCH, then GO.
const std::string go_fading = "22222" "6-4" "22" "6";

Picture default_figure_screen() { return expected::default_figure_screen(notice_text); }

// The screen while the prompt waits after points of the default figure.
Picture interrupted_screen(long points) {
  Picture picture = expected::start_up_screen(notice_text);
  expected::arrows(picture, 0);  // GO left all nine in 12
  expected::Figure figure(picture);
  figure.begin();
  figure.sweep(step, limit, points);
  expected::prompt(picture);
  return picture;
}

// The starting record with GO selected, as the sweep finds it.
ProgramState state_at_go() {
  ProgramState s = starting_state();
  s.menu_row = 17;
  return s;
}

// The sweep called directly on a graphics screen as GO leaves it, with keys pressed
// during drawing (after polls) or when the prompt waits (pressed_when_waiting).
struct FiniteSweepOnState : ::testing::Test {
  ProgramState s = state_at_go();
  Picture expected_screen;

  void start(std::vector<ScriptedKey> keys = {}) {
    start_screen(12, std::move(keys), 10000000);
    random_seed = starting_random_seed;
    expected_screen = screen_picture();
    begin_figure(s);
  }
};

ScriptedKey during_drawing(char key, std::int64_t polls) { return {{std::uint8_t(key), 0}, polls}; }
ScriptedKey when_waiting(char key) { return {{std::uint8_t(key), 0}, pressed_when_waiting}; }

}  // namespace

TEST(FiniteSweep, DefaultFigureMatchesTheComputedOne) {
  // The figure itself: 102 rays of 238 points spanning 12..488 by 2..478, six of them
  // on row 478 below the viewport.
  long points = 0;
  int rays = 0, left = INT_MAX, right = INT_MIN, top = INT_MAX, bottom = INT_MIN, on_478 = 0;
  for (float a = 0; a <= limit; a = a + step, ++rays) {
    for (int r = 1; r <= 238; ++r, ++points) {
      expected::Point p = expected::bent_point(200, a, static_cast<float>(r));
      int x = expected::nearest_even(p.x), y = expected::nearest_even(p.y);
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
      if (y == 478) {
        ++on_478;
        EXPECT_EQ(r, 238);
      }
    }
  }
  EXPECT_EQ(rays, 102);
  EXPECT_EQ(points, 24276);
  EXPECT_EQ(left, 12);
  EXPECT_EQ(right, 488);
  EXPECT_EQ(top, 2);
  EXPECT_EQ(bottom, 478);
  EXPECT_EQ(on_478, 6);

  ProgramRun run = run_keys(go);
  EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up);
  EXPECT_EQ(run.state.menu_row, 3);
  EXPECT_EQ(run.state.angle, 0);
  EXPECT_EQ(run.state.point_count, 0);
  EXPECT_EQ(run.state.go_requested, 0);
  EXPECT_EQ(run.state.sweep_limit, limit);
  EXPECT_EQ(run.state.sweep_step, step);
  EXPECT_EQ(run.state.radius, 239);
  EXPECT_TRUE(same_picture(screen_picture(), default_figure_screen(), "default_figure"));
}

// Counted by the poll after every point: the key due at poll 24,276 interrupts the last
// point; one due at 24,277 finds the sweep over and is read by the menu loop.
TEST(FiniteSweep, DefaultSweepHas24276Points) {
  ProgramRun last = run_keys(go_fading + "<after 24275>x");
  EXPECT_EQ(last.exit.reason, exit_reason::keys_used_up);
  EXPECT_EQ(last.state.point_count, 24276);
  EXPECT_EQ(last.state.radius, 238);
  EXPECT_NEAR(last.state.angle, 3.1309972, 1e-6);
  EXPECT_TRUE(shows_text(25, 1, "CONTINUA (S/N)", 4));
  EXPECT_EQ(last.state.point_color, expected::fading(24276));

  ProgramRun after = run_keys(go_fading + "<after 24276>x");
  EXPECT_EQ(after.state.last_key.view(), "x");
  EXPECT_EQ(after.state.menu_row, 3);
  EXPECT_EQ(after.state.point_count, 0);
  EXPECT_EQ(after.state.radius, 22);  // the arrows were redrawn after "x"
  EXPECT_TRUE(shows_text(25, 1, "              ", 0));
}

TEST(FiniteSweep, PromptShowsAfterTheFirstEightRandomColours) {
  ProgramRun run = run_keys(go + "<after 7>x");
  EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up);
  const int colors[] = {11, 8, 9, 5, 5, 12, 1, 12};
  for (int r = 1; r <= 8; ++r) {
    expected::Point p = expected::bent_point(200, 0, static_cast<float>(r));
    EXPECT_EQ(pixel_at(expected::nearest_even(p.x) + 150, expected::nearest_even(p.y) + 1),
              colors[r - 1])
        << "radius " << r;
  }
  EXPECT_EQ(run.state.radius, 8);
  EXPECT_TRUE(shows_text(25, 1, "CONTINUA (S/N)", 4));
  EXPECT_TRUE(same_picture(screen_picture(), interrupted_screen(8), "first_eight_points"));
}

// The points of a ray are computed a batch ahead, but a key interrupting any point, the
// first, inside or at the end of a batch, finds that point's own values in the state.
TEST(FiniteSweep, InterruptedPointHoldsItsOwnValues) {
  for (int polls : {0, 3, 15, 16, 17, 100, 237, 238, 250, 5000}) {
    ProgramRun run = run_keys(go + "<after " + std::to_string(polls) + ">x");
    const float radius = static_cast<float>(polls % 238 + 1);
    const float angle = polls < 238 ? 0.0f : (polls < 476 ? step : run.state.angle);
    const expected::Point p = expected::bent_point(200, angle, radius);
    EXPECT_EQ(run.state.radius, radius) << polls;
    EXPECT_EQ(run.state.angle, polls < 476 ? angle : run.state.angle) << polls;
    EXPECT_EQ(run.state.point_x, p.x) << polls;
    EXPECT_EQ(run.state.point_y, p.y) << polls;
    EXPECT_EQ(run.state.distance_to_focus, p.distance_to_focus) << polls;
    EXPECT_EQ(run.state.bend, p.bend) << polls;
    EXPECT_EQ(run.state.bent_angle, p.bent_angle) << polls;
  }
}

// A continue answer resumes at the next radius: no point skipped, none doubled, so the
// random colours of the whole figure come out the same.
TEST(FiniteSweep, ContinueAnswersLeaveTheFigureAsIfUninterrupted) {
  const Picture uninterrupted = default_figure_screen();
  for (std::string answers : {"<after 5000>xS", "<after 0>x<enter>", "<after 237>x<space>",
                              "<after 12000>xs", "<after 100>x<up><after 0>x8<after 238>xS",
                              "<after 24275>xS"}) {
    ProgramRun run = run_keys(go + answers);
    EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up) << answers;
    EXPECT_EQ(run.state.menu_row, 3) << answers;
    EXPECT_TRUE(same_picture(screen_picture(), uninterrupted, "continued_figure")) << answers;
  }
}

TEST(FiniteSweep, StopAnswerLeavesThePartialFigure) {
  for (std::string answer : {"N", "n"}) {
    ProgramRun run = run_keys(go + "<after 5000>x" + answer);
    EXPECT_TRUE(stopped_back_in_the_panel(run)) << answer;
    EXPECT_EQ(run.state.point_count, 0);
    Picture expected_screen = expected::start_up_screen(notice_text);
    expected::Figure figure(expected_screen);
    figure.begin();
    figure.sweep(step, limit, 5001);
    EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "stopped_figure")) << answer;
  }
}

// The figure stays until a handler runs; a second GO goes on with the random sequence.
TEST(FiniteSweep, SecondGoRedrawsWithTheNextRandomColours) {
  run_keys(go + "886");
  Picture expected_screen = expected::start_up_screen(notice_text);
  expected::Figure figure(expected_screen);
  figure.begin();
  figure.sweep(step, limit);
  figure.points = 0;
  figure.begin();
  figure.sweep(step, limit);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "second_figure"));
}

TEST(FiniteSweep, RevolutionZeroDrawsTheRayAtZeroOnly) {
  // Angle revolution down to exactly 0, then GO.
  ProgramRun run = run_keys("2222" "6" + std::string(17, '-') + "4" "222" "6");
  EXPECT_EQ(run.state.angle_revolution, 0);
  Picture expected_screen = expected::start_up_screen(notice_text);
  expected::PanelValues values;
  values.revolution = " 0 ";
  expected::text(expected_screen, 12, 1, "          ", 12);
  expected::panel(expected_screen, values);
  expected::Figure figure(expected_screen);
  figure.begin();
  figure.sweep(step, 0);
  EXPECT_EQ(figure.points, 238);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "revolution_zero"));
}

TEST_F(FiniteSweepOnState, NegativeStepRunsWhileTheAngleIsAtOrAboveTheLimit) {
  s.random_colors = 0;
  s.angle_step = -0.031f;
  s.angle_revolution = -0.1f;
  start();
  EXPECT_EQ(finite_sweep(s), Transfer::show_panel);
  EXPECT_EQ(s.point_count, 4 * 238);  // rays at 0, -0.031, -0.062, -0.093
  EXPECT_NEAR(s.angle, -0.124, 1e-6);
  EXPECT_EQ(s.radius, 239);
  EXPECT_EQ(s.menu_row, 3);
  expected::Figure figure(expected_screen);
  figure.random_colors = false;
  figure.begin();
  figure.sweep(-0.031f, -0.1f);
  expected::text(expected_screen, 4, 1, "->", 15);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "negative_step"));
}

TEST_F(FiniteSweepOnState, LimitBelowZeroDrawsNoRay) {
  s.random_colors = 0;
  s.angle_revolution = -0.1f;
  start();
  EXPECT_EQ(finite_sweep(s), Transfer::show_panel);
  EXPECT_EQ(s.point_count, 0);
  EXPECT_EQ(s.angle, 0);
  EXPECT_EQ(s.menu_row, 3);
  expected::Figure figure(expected_screen);
  figure.begin();
  expected::text(expected_screen, 4, 1, "->", 15);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "no_ray"));
}

TEST_F(FiniteSweepOnState, StepZeroRepeatsTheRayAtZeroUntilStopped) {
  s.random_colors = 0;
  s.angle_step = 0;
  start({during_drawing('x', 1000), when_waiting('S'), during_drawing('x', 2000),
         when_waiting('N')});
  EXPECT_EQ(finite_sweep(s), Transfer::show_panel);
  EXPECT_EQ(s.point_count, 1001 + 2001);
  EXPECT_EQ(s.angle, 0);
  EXPECT_EQ(s.menu_row, 17);  // a stop does not end the sweep the natural way
  EXPECT_EQ(s.last_key.view(), "N");
  expected::Figure figure(expected_screen);
  figure.random_colors = false;
  figure.begin();
  figure.sweep(0, limit, 3002);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "step_zero"));
}

// The fading colour below 1 is drawn in 15, never in 0, and the count goes on.
TEST_F(FiniteSweepOnState, FadingColourBelowOneIsDrawnInFifteen) {
  for (float count : {0.0f, 4990.0f, 14990.0f, 134990.0f, 139990.0f, 149990.0f}) {
    s = state_at_go();
    s.random_colors = 0;
    s.angle_revolution = 0;
    s.point_count = count;
    start();
    finite_sweep(s);
    EXPECT_EQ(s.point_count, count + 238);
    expected::Figure figure(expected_screen);
    figure.random_colors = false;
    figure.point_count = count;
    figure.begin();
    figure.sweep(step, 0);
    expected::text(expected_screen, 4, 1, "->", 15);
    EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "fading_floor"))
        << "from count " << count;
    for (int y = 1; y <= 478; ++y)
      for (int x = 150; x <= 638; ++x) ASSERT_NE(pixel_at(x, y), 0) << count;
  }
}
