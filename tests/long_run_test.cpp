// The endless cycle over long runs: the single-precision angle stops growing at 524,288
// and the drawing goes on; a hundred million points leave the stack and the resident
// memory as they were.
#include <string>
#include <vector>

#include "program/console.h"
#include "faces/memory/memory_face.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "program/renderer.h"
#include "support/expected_screen.h"
#include "support/process_memory.h"
#include "support/screen_check.h"
#include "screen/key_script.h"

namespace {

constexpr float step = 0.031f;
constexpr int ray_points = 238;

ScriptedKey key_after(char key, std::int64_t polls) {
  return {{static_cast<std::uint8_t>(key), 0}, polls};
}
ScriptedKey waiting(char key) { return {{static_cast<std::uint8_t>(key), 0}, pressed_when_waiting}; }

TEST(LongRun, AngleStopsGrowingAt524288AndTheSameRayIsDrawnOnAndOn) {
  // Singles below 2^19 lie 1/32 apart, so a step of 0.031 still moves the angle; from 2^19
  // on they lie 1/16 apart, and 0.031 is less than half of that.
  ASSERT_EQ(524288.0f + step, 524288.0f);
  ASSERT_GT(524287.96875f + step, 524287.96875f);
  constexpr float start = 524287.75f;
  constexpr int rays = 20;  // eight to reach 2^19, twelve on it
  float angle = start;
  int rays_to_the_top = 0;
  while (angle < 524288.0f) {
    angle = angle + step;
    ++rays_to_the_top;
  }
  ASSERT_EQ(rays_to_the_top, 8);

  reset_screen();
  random_seed = starting_random_seed;
  // A key at the last point of the twentieth ray, then the stop answer.
  start_memory_face({key_after('x', rays * ray_points - 1), waiting('N')}, 1 << 20);
  ProgramState state;
  start_up(state);
  state.cycle_text = "YES";
  state.endless_cycle = 1;
  state.menu_row = 17;
  state.angle = start;  // as if the cycle had run for 16.9 million rays
  set_text_color(15);   // as GO leaves it
  Picture expected_screen = screen_picture();

  EXPECT_EQ(render_figure(state), Transfer::show_panel);
  EXPECT_EQ(state.angle, 524288.0f);
  EXPECT_EQ(state.radius, ray_points);
  EXPECT_EQ(state.last_key, ShortText("N"));

  expected::Figure figure(expected_screen);
  figure.endless = true;
  figure.begin();
  figure.cycle(step, rays * ray_points, {}, start);
  EXPECT_EQ(figure.points, rays * ray_points);
  EXPECT_TRUE(same_picture(screen_picture(), expected_screen, "endless_at_524288"));
}

#ifdef VORELINT_SANITIZED
TEST(LongSoak, HundredMillionPointsOfTheCycleLeaveStackAndMemoryAsTheyWere) {
  GTEST_SKIP() << "a hundred million points take minutes under AddressSanitizer; "
                  "the build without it runs this soak";
}
#else
// Infinitive cicle to YES, then GO.
std::vector<ScriptedKey> cycle_go() { return parse_key_script("222222" "6+4" "2" "6").keys; }

// The cycle on, GO, and then a key every million points, answered "S" (go on) and at the
// end "N" (stop).
std::vector<ScriptedKey> endless_soak(int millions) {
  std::vector<ScriptedKey> keys = cycle_go();
  for (int i = 0; i < millions; ++i) {
    keys.push_back(key_after('x', 999999));
    keys.push_back(waiting(i + 1 < millions ? 'S' : 'N'));
  }
  return keys;
}

TEST(LongSoak, HundredMillionPointsOfTheCycleLeaveStackAndMemoryAsTheyWere) {
  constexpr int millions = 100;
  run_scripted(endless_soak(2));  // once to warm up the allocator and the pages
  std::vector<ScriptedKey> keys = endless_soak(millions);
  const std::size_t keys_before_go = cycle_go().size();
  const long resident_before = resident_pages();
  ProgramRun run = run_scripted(std::move(keys), 1000000);
  const long resident_after = resident_pages();

  EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up);
  EXPECT_EQ(run.state.menu_row, 3);
  EXPECT_EQ(run.state.angle, 0);  // show_panel again after the stop
  // One random colour a point: the random source shows that all the points were drawn.
  expected::RandomSource random;
  for (long i = 0; i < 100000000L; ++i) random.next();
  EXPECT_EQ(run.random_seed, random.seed);

  // Waits: those before GO in the panel and the editor, one at the prompt per million
  // points, and the panel's wait that finds the keys used up.
  const std::vector<std::uintptr_t>& depths = memory_wait_depths();
  ASSERT_EQ(depths.size(), keys_before_go + millions + 1);
  const std::uintptr_t prompt_depth = depths[keys_before_go];
  for (std::size_t i = keys_before_go; i < keys_before_go + millions; ++i) {
    ASSERT_EQ(depths[i], prompt_depth) << "wait " << i;
  }
  EXPECT_EQ(depths.back(), depths.front()) << "the panel after the stop";
  ASSERT_GE(resident_before, 0);
  EXPECT_LE(resident_after - resident_before, 16) << "resident pages";
}
#endif

}  // namespace
