// The endless cycle: whole screens of the program against cycles computed in the test.
#include <string>
#include <utility>
#include <vector>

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

// Infinitive cicle to YES, then GO.
const std::string cycle_go = "222222" "6+4" "2" "6";
// Curve colors to RCH and Infinitive cicle to YES, then GO.
const std::string fading_cycle_go = "22222" "6-4" "2" "6+4" "2" "6";

// The screen with the panel as the editors left it before GO; with the prompt waiting
// when drawing, else the panel as show_panel draws it again.
Picture panel_screen(bool fading, bool drawing) {
  Picture picture = expected::start_up_screen(notice_text);
  expected::PanelValues values;
  values.cycle = "YES";
  if (fading) values.curve_colors = "RCH";
  expected::panel(picture, values);
  if (drawing) expected::arrows(picture, 0);
  return picture;
}

// Draws the cycle on the picture as the program does, stopping after max_points points;
// a continue answer after each point numbered in cuts ends that ray there.
expected::Figure draw_cycle(Picture& picture, bool fading, long max_points,
                            std::vector<long> cuts = {}) {
  expected::Figure figure(picture);
  figure.endless = true;
  figure.random_colors = !fading;
  figure.begin();
  figure.cycle(step, max_points, std::move(cuts));
  return figure;
}

// The whole screen after max_points points of the cycle: with the prompt waiting when
// drawing, else with the panel drawn again.
Picture cycle_screen(bool fading, bool drawing, long max_points, std::vector<long> cuts = {}) {
  Picture picture = panel_screen(fading, drawing);
  draw_cycle(picture, fading, max_points, std::move(cuts));
  if (drawing) expected::prompt(picture);
  return picture;
}

}  // namespace

TEST(EndlessSweep, FirstRaysLieAtOneAndTwoStepsNotAtZero) {
  ProgramRun run = run_keys(cycle_go + "<after 475>x");
  EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up);
  EXPECT_EQ(run.state.endless_cycle, 1);
  EXPECT_EQ(run.state.angle, 2 * step);
  EXPECT_EQ(run.state.radius, 238);
  EXPECT_TRUE(shows_text(25, 1, "CONTINUA (S/N)", 4));
  EXPECT_TRUE(same_picture(screen_picture(), cycle_screen(false, true, 476), "endless_two_rays"));
}

// After a continue in the middle of a batch, the next ray starts afresh at radius 1; the
// state at each prompt holds the interrupted point's own values.
TEST(EndlessSweep, InterruptedPointsHoldTheirOwnValues) {
  ProgramRun run = run_keys(cycle_go + "<after 20>xS<after 5>x");
  const expected::Point p = expected::bent_point(200, 2 * step, 6);
  EXPECT_EQ(run.state.angle, 2 * step);
  EXPECT_EQ(run.state.radius, 6);
  EXPECT_EQ(run.state.point_x, p.x);
  EXPECT_EQ(run.state.point_y, p.y);
  EXPECT_EQ(run.state.distance_to_focus, p.distance_to_focus);
  EXPECT_EQ(run.state.bend, p.bend);
  EXPECT_EQ(run.state.bent_angle, p.bent_angle);
}

TEST(EndlessSweep, ContinueSkipsTheRestOfTheRay) {
  for (std::string answer : {"S", "<enter>", "x", "<f1>"}) {
    ProgramRun run = run_keys(cycle_go + "<after 99>x" + answer + "<after 9>x");
    EXPECT_EQ(run.state.angle, 2 * step) << answer;
    EXPECT_EQ(run.state.radius, 10) << answer;
    EXPECT_TRUE(
        same_picture(screen_picture(), cycle_screen(false, true, 110, {100}), "endless_continued"))
        << answer;
  }
}

TEST(EndlessSweep, StopReturnsToThePanelWithThePartialFigure) {
  for (std::string answer : {"N", "n"}) {
    ProgramRun run = run_keys(cycle_go + "<after 99>x" + answer);
    EXPECT_TRUE(stopped_back_in_the_panel(run)) << answer;
    EXPECT_TRUE(same_picture(screen_picture(), cycle_screen(false, false, 100), "endless_stopped"))
        << answer;
  }
}

TEST(EndlessSweep, NewGoStartsTheCycleAgainFromOneStep) {
  ProgramRun run = run_keys(fading_cycle_go + "<after 99>xN" + "886" + "<after 9>x");
  EXPECT_EQ(run.state.angle, step);
  EXPECT_EQ(run.state.point_count, 10);
  EXPECT_TRUE(same_picture(screen_picture(), cycle_screen(true, true, 10), "endless_again"));
}

// The fade runs through 150,001 points: the count 150,000 is drawn in 0, 150,001 too
// (value -0.0001) and resets the count, so the next point is drawn in 15.
TEST(EndlessSweep, FadingCountRunsThroughACycleOf150001Points) {
  struct Case {
    long points;
    float count_after;
    double value;
    int color;
  } cases[] = {{150000, 150000, 0.0, 0}, {150001, 0, -0.0001, 0}, {150002, 1, 14.9999, 15}};
  for (const Case& c : cases) {
    ProgramRun run = run_keys(fading_cycle_go + "<after " + std::to_string(c.points - 1) + ">x");
    const ProgramState& s = run.state;
    EXPECT_EQ(s.point_count, c.count_after) << c.points;
    EXPECT_NEAR(s.point_color, c.value, 1e-6) << c.points;
    int x = expected::nearest_even(s.point_x) + 150, y = expected::nearest_even(s.point_y) + 1;
    ASSERT_TRUE(x >= 150 && x <= 638 && y >= 1 && y <= 478) << c.points;
    EXPECT_EQ(pixel_at(x, y), c.color) << c.points;
    if (c.points == 150002) {
      Picture expected_screen = panel_screen(true, true);
      EXPECT_EQ(draw_cycle(expected_screen, true, c.points).point_count, 1);
      expected::prompt(expected_screen);
      EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "endless_fade_cycle"));
    }
  }
}

// As a single sum the angle stops growing once the step is below half the spacing of
// the singles around it: at 524,288 for the step 0.031.
TEST(EndlessSweep, AngleStopsGrowingAt524288) {
  ProgramState s;
  s.angle_step = step;
  long rays = 0;
  for (;;) {
    float next = s.angle + s.angle_step;
    if (next == s.angle) break;
    s.angle = next;
    ++rays;
  }
  EXPECT_EQ(s.angle, 524288.0f);
  EXPECT_GT(rays, 16000000);

  // The cycle itself, from just below: the angle reaches 524,288 and stays there.
  start_screen(12, {{{'x', 0}, 4 * 238 - 1}, {{'N', 0}, pressed_when_waiting}}, 1000000);
  random_seed = starting_random_seed;
  Picture expected_screen = screen_picture();
  s = starting_state();
  s.cycle_text = "YES";
  s.endless_cycle = 1;
  s.angle = 524287.9375f;
  EXPECT_EQ(endless_sweep(s), Transfer::show_panel);
  EXPECT_EQ(s.angle, 524288.0f);
  expected::Figure figure(expected_screen);
  figure.endless = true;
  figure.begin();
  figure.cycle(step, 4 * 238, {}, 524287.9375f);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "endless_far_angle"));
}
