// The bent point and the colour of a point, called directly on a record.
#include <cmath>
#include <cstring>
#include <vector>

#include "faces/memory/memory_face.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "program/renderer.h"
#include "support/expected_screen.h"
#include "support/program_setup.h"
#include "support/screen_check.h"

namespace {

void compute(ProgramState& s, float angle, float radius) {
  s.angle = angle;
  s.radius = radius;
  compute_point(s, aim_ray(angle));
}

// The same single, NaN included.
bool same_single(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A graphics screen with the viewport set and no keys, as GO leaves it.
void prepare_screen() {
  start_screen(12, {}, 100000000);
  set_viewport(150, 1, 638, 478, 8, 14);
  random_seed = starting_random_seed;
}

}  // namespace

TEST(ComputePoint, FirstPointOfTheDefaultSweep) {
  ProgramState s = starting_state();
  compute(s, 0, 1);
  EXPECT_NEAR(s.distance_to_focus, 200.0025, 5e-5);
  EXPECT_EQ(s.bend, 0);
  EXPECT_EQ(s.bent_angle, -90);
  EXPECT_NEAR(s.point_x, 249.1060, 5e-5);
  EXPECT_NEAR(s.point_y, 240.4481, 5e-5);
  EXPECT_EQ(std::nearbyint(s.point_x), 249);
  EXPECT_EQ(std::nearbyint(s.point_y), 240);

  compute(s, 0, 238);
  EXPECT_EQ(s.bend, 0);
  EXPECT_NEAR(s.point_x, 37.2288, 5e-5);
  EXPECT_NEAR(s.point_y, 346.6415, 5e-5);
  EXPECT_EQ(std::nearbyint(s.point_x), 37);
  EXPECT_EQ(std::nearbyint(s.point_y), 347);
}

// Every field of the point, to the last bit, for the rays of the default sweep and for
// other focus distances and far-out angles (applied to the functions unreduced).
TEST(ComputePoint, MatchesTheExtendedPrecisionFormulas) {
  std::vector<float> angles;
  for (float a = 0; a <= 3.14f; a = a + 0.031f) angles.push_back(a);
  for (float a : {-0.5f, 1.5707964f, 6.2831855f, 10.0f, 100.0f, 4096.5f, 524288.0f})
    angles.push_back(a);
  ProgramState s = starting_state();
  for (float focus : {200.0f, 0.0f, 5.0f, 345.0f, 500.0f}) {
    s.focus_distance = focus;
    for (float a : angles) {
      for (int r = 1; r <= 238; ++r) {
        compute(s, a, static_cast<float>(r));
        expected::Point p = expected::bent_point(focus, a, static_cast<float>(r));
        ASSERT_TRUE(same_single(s.distance_to_focus, p.distance_to_focus) &&
                    same_single(s.bend, p.bend) && same_single(s.bent_angle, p.bent_angle) &&
                    same_single(s.point_x, p.x) && same_single(s.point_y, p.y))
            << "F " << focus << " A " << a << " r " << r << ": (" << s.point_x << ", "
            << s.point_y << ") instead of (" << p.x << ", " << p.y << ")";
      }
    }
  }
}

// The unbent point can land exactly on the focus. Such a point has no bend; it comes out not finite,
// takes its colour like any other point and is not plotted.
TEST(ComputePoint, PointOnTheFocusIsNotDrawnAndNothingElseChanges) {
  const expected::FocusRay ray = expected::ray_through_focus();
  const float on_focus_angle = ray.angle, on_focus_distance = ray.focus_distance;
  ASSERT_NE(on_focus_distance, 0) << "no angle puts a point on the focus";

  ProgramState s = starting_state();
  s.focus_distance = on_focus_distance;
  compute(s, on_focus_angle, on_focus_distance);
  EXPECT_EQ(s.distance_to_focus, 0);
  EXPECT_FALSE(std::isfinite(s.point_x) && std::isfinite(s.point_y));

  // A sweep over the rays 0 and that angle: all 476 points take a colour, the one on the
  // focus is left out, the sweep ends normally.
  for (float random_colors : {1.0f, 0.0f}) {
    prepare_screen();
    Picture expected_screen = screen_picture();
    expected::Figure figure{expected_screen};
    figure.focus = on_focus_distance;
    figure.random_colors = random_colors == 1;
    s = starting_state();
    s.random_colors = random_colors;
    s.focus_distance = on_focus_distance;
    s.angle_step = on_focus_angle;
    s.angle_revolution = on_focus_angle;
    begin_figure(s);
    figure.begin();
    EXPECT_EQ(finite_sweep(s), Transfer::show_panel);
    figure.sweep(on_focus_angle, on_focus_angle);
    EXPECT_EQ(figure.points, 476);
    expected::text(expected_screen, 4, 1, "->", 15);
    EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "focus_point_sweep"));
    if (random_colors == 1) {
      EXPECT_EQ(random_seed, figure.random.seed);
    } else {
      EXPECT_EQ(s.point_count, 476);
    }
  }
}

// The random value v as the next one of the source: the seed whose successor is v * 2^24.
static std::uint32_t seed_before(double v) {
  std::uint32_t multiplier = 16598013u, inverse = multiplier;
  for (int i = 0; i < 5; ++i) inverse *= 2u - multiplier * inverse;  // modulo 2^32
  std::uint32_t target = static_cast<std::uint32_t>(v * 16777216.0);
  return ((target - 12820163u) * inverse) & 0xFFFFFFu;
}

TEST(ChoosePointColor, RandomValuesGiveColoursOneToFifteenWithTiesToEven) {
  struct Case {
    double random_value;
    float value;
    int color;
  } cases[] = {
      {0.25, 4.5f, 4},          // tie: to the even 4
      {0.75, 11.5f, 12},        // tie: to the even 12
      {0.0, 1.0f, 1},           // the lowest
      {16777215.0 / 16777216.0, 14.999999f, 15},  // the highest
      {0.5, 8.0f, 8},
  };
  prepare_screen();
  for (const Case& c : cases) {
    ProgramState s = starting_state();
    s.point_count = 7;
    random_seed = seed_before(c.random_value);
    choose_point_color(s);
    EXPECT_EQ(random_seed, static_cast<std::uint32_t>(c.random_value * 16777216.0));
    EXPECT_FLOAT_EQ(s.point_color, c.value) << c.random_value;
    EXPECT_EQ(s.point_count, 7);  // RND leaves the count alone
    plot_point(10, 10, s.point_color);
    EXPECT_EQ(pixel_at(160, 11), c.color) << c.random_value;
  }
}

TEST(ChoosePointColor, FadingColourFollowsTheCount) {
  struct Case {
    float count;  // the count of the point being coloured
    int color;    // as plot_point draws it
  } cases[] = {
      {1, 15},      {4999, 15},   {5000, 14},   {15000, 14},  {15001, 13},
      {25000, 12},  {35000, 12},  {35001, 11},  {45000, 10},  {55000, 10},
      {55001, 9},   {75000, 8},   {75001, 7},   {95000, 6},   {95001, 5},
      {115000, 4},  {115001, 3},  {125000, 2},  {135000, 2},  {135001, 1},
      {140000, 1},  {144999, 1},  {145000, 0},  {150000, 0},  {150001, 0},
  };
  prepare_screen();
  const std::uint32_t seed = random_seed;
  for (const Case& c : cases) {
    ProgramState s = starting_state();
    s.random_colors = 0;
    s.point_count = c.count - 1;
    choose_point_color(s);
    EXPECT_EQ(s.point_count, c.count);
    EXPECT_NEAR(s.point_color, 15 - c.count / 10000.0, 1e-6) << c.count;
    plot_point(10, 10, s.point_color);
    EXPECT_EQ(pixel_at(160, 11), c.color) << c.count;
  }
  EXPECT_EQ(random_seed, seed);  // RCH draws no random value
}

TEST(ChoosePointColor, OtherModeValuesKeepThePreviousColour) {
  ProgramState s = starting_state();
  s.random_colors = 2;
  s.point_color = 6.5f;
  s.point_count = 3;
  const std::uint32_t seed = random_seed;
  choose_point_color(s);
  EXPECT_EQ(s.point_color, 6.5f);
  EXPECT_EQ(s.point_count, 3);
  EXPECT_EQ(random_seed, seed);
}
