// Drawing with threads: the colour source jumped ahead over a ray, and runs drawn ahead by
// worker threads against the same runs on the program's thread alone, interrupted and
// ended at every place of a slot and of a ray, the state compared at every key and poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fuzz/key_stream_harness.h"
#include "program/drawing_threads.h"
#include "program/layout.h"
#include "program/ray_plan.h"
#include "program/renderer.h"
#include "screen/screen.h"
#include "screen/key_script.h"
#include "shot/state_report.h"
#include "support/expected_screen.h"
#include "support/fuzz_inputs.h"
#include "support/program_setup.h"
#include "support/screen_check.h"
#include "support/threads_check.h"

namespace {

// The points of a slot of the workers' ring: 8 rays.
constexpr int slot_points = 8 * ray_points;

const std::string finite_go = "886";
const std::string finite_fading_go = "22222" "6-4" "22" "6";
const std::string cycle_go = "222222" "6+4" "2" "6";
const std::string fading_cycle_go = "22222" "6-4" "2" "6+4" "2" "6";

std::vector<ScriptedKey> keys_of(const std::string& script) {
  KeyScript keys = parse_key_script(script);
  EXPECT_EQ(keys.error, "") << script;
  return keys.keys;
}

std::string after(int polls) { return "<after " + std::to_string(polls) + ">x"; }

void expect_same_with_threads(const std::string& script, std::int64_t max_polls,
                              std::int64_t poll_every, const std::string& name,
                              int threads = checked_threads) {
  const std::vector<ScriptedKey> keys = keys_of(script);
  const ObservedRun ahead = observed_run(keys, max_polls, threads, poll_every);
  const ObservedRun alone = observed_run(keys, max_polls, 1, poll_every);
  EXPECT_TRUE(same_run(ahead, alone, name)) << "threads " << threads;
}

// ---- The colour source over a ray ----

TEST(RayPlan, SeedAfterStepsIsTheSourceStepByStep) {
  for (std::uint32_t start : {0u, 1u, starting_random_seed, 11837123u, 0xFFFFFFu}) {
    std::uint32_t seed = start;
    for (int steps = 0; steps <= ray_points; ++steps) {
      ASSERT_EQ(seed_after(start, steps), seed) << start << " after " << steps;
      seed = next_seed(seed);
    }
  }
}

// colour_after against choose_colour and the floor rule point by point, from counts next to
// where the fade turns (the cycle's 150,001) and where a single's sum stops (2^24).
TEST(RayPlan, ColourAfterPointsIsTheColoursPointByPoint) {
  struct Case {
    FloorRule rule;
    float random_colors;
    std::vector<float> counts;
  };
  const Case cases[] = {
      {FloorRule::finite, 0, {0, 1, 139999, 149990, 16777216 - 238, 16777216 - 1, 16777216}},
      {FloorRule::endless, 0, {0, 1, 149762, 149763, 149999, 150000}},
      {FloorRule::finite, 1, {0, 17}},
      {FloorRule::endless, 1, {0, 150000}},
  };
  for (const Case& c : cases) {
    for (float count : c.counts) {
      ASSERT_TRUE(fade_count_planned(count, c.rule)) << count;
      const PointColour start{3, count, 11837123u};
      PointColour stepped = start;
      for (int points = 0; points <= ray_points; ++points) {
        const PointColour jumped = colour_after(start, c.random_colors, points, c.rule);
        ASSERT_EQ(jumped.count, stepped.count) << count << " after " << points;
        ASSERT_EQ(jumped.seed, stepped.seed) << count << " after " << points;
        choose_colour(c.random_colors, stepped);
        apply_floor_rule(c.rule, stepped);
      }
    }
  }
}

TEST(RayPlan, CountsOutsideTheFadesCourseAreNotPlanned) {
  for (float count : {-1.0f, 0.5f, 150001.0f, 1e9f}) {
    EXPECT_FALSE(fade_count_planned(count, FloorRule::endless)) << count;
  }
  for (float count : {-1.0f, 2.5f, 16777218.0f}) {
    EXPECT_FALSE(fade_count_planned(count, FloorRule::finite)) << count;
  }
}

// A sweep is drawn ahead only with threads, and in the colour modes whose course is known.
TEST(DrawingThreads, DrawsAheadOnlyWhereTheColoursCanBePlanned) {
  start_screen(12);
  ProgramState s = starting_state();
  set_drawing_threads(1);
  EXPECT_FALSE(may_draw_ahead(s, false));
  set_drawing_threads(4);
  EXPECT_TRUE(may_draw_ahead(s, false));
  s.random_colors = 0;
  EXPECT_TRUE(may_draw_ahead(s, true));
  s.point_count = 150001;
  EXPECT_FALSE(may_draw_ahead(s, true));
  EXPECT_TRUE(may_draw_ahead(s, false));
  s.random_colors = 2;  // neither mode: the colour stays as it was
  EXPECT_FALSE(may_draw_ahead(s, false));
  set_drawing_threads(0);
  EXPECT_EQ(drawing_threads(), 1);
  set_drawing_threads(1000);
  EXPECT_EQ(drawing_threads(), max_drawing_threads);
  set_drawing_threads(1);
}

// ---- Runs drawn ahead against runs alone ----

// A key at every place of a slot, and so of a ray: the n-th interruption comes n polls
// after the last answer. The finite sweep goes on in the middle of the ray, so its jobs
// start at every radius too; it is stopped before its end and started again, with a
// second interruption at another place. The state is compared at every key.
TEST(DrawingThreads, KeysAtEveryPlaceOfASlotAndARayLeaveTheSameScreenAndState) {
  std::string finite = finite_go, finite_fading = finite_fading_go;
  std::string cycle = cycle_go, fading_cycle = fading_cycle_go;
  for (int polls = 0; polls <= slot_points; ++polls) {
    const std::string again = after(polls) + "S" + after((polls * 389) % slot_points) + "N";
    finite += again + finite_go;
    finite_fading += again + finite_go;
    cycle += after(polls) + (polls % 2 ? "S" : "<enter>");
    fading_cycle += after(polls) + "S";
  }
  expect_same_with_threads(finite, 100000, 0, "keys_finite");
  expect_same_with_threads(finite_fading, 100000, 0, "keys_finite_fading");
  expect_same_with_threads(cycle + after(5) + "N", 100000, 0, "keys_cycle");
  expect_same_with_threads(fading_cycle + after(5) + "N", 100000, 0, "keys_fading_cycle");
}

// The state at every poll, with keys in between, and with 2, 8 and 16 threads as with 4
// (16 is more than most machines have processors: workers are put aside by the system,
// and the program's thread computes their slots).
TEST(DrawingThreads, StateAtEveryPollIsTheSame) {
  const std::string keys = after(300) + "S" + after(1000) + "S" + after(2500);
  expect_same_with_threads(finite_go + keys + "N", 100000, 1, "polls_finite");
  expect_same_with_threads(fading_cycle_go + keys + "S", 6000, 1, "polls_fading_cycle");
  for (int threads : {2, 8, 16}) {
    expect_same_with_threads(cycle_go + keys + "S", 6000, 7, "polls_cycle", threads);
    expect_same_with_threads(cycle_go + after(200000) + "S", 300000, 997, "polls_long_cycle",
                             threads);
  }
}

// The run ended by the poll limit at places of a slot: the state as the last poll left it.
TEST(DrawingThreads, RunEndedAtAnyPollLeavesTheSameState) {
  for (int polls = 0; polls <= 2 * slot_points; polls += 37) {
    const std::string name = "limit_" + std::to_string(polls);
    expect_same_with_threads(finite_fading_go, polls, 0, name);
    expect_same_with_threads(cycle_go + after(polls / 3) + "S", polls, 0, name);
  }
}

// The whole default figure, and the finite sweep ended by itself after a continue on its
// last ray: the arrow redrawn, the angle past the limit, radius 239.
TEST(DrawingThreads, FiniteSweepsToTheirEndLeaveTheSameState) {
  expect_same_with_threads(finite_go + "8", 100000, 0, "whole_figure");
  expect_same_with_threads(finite_go + after(24274) + "S8", 100000, 0, "continue_on_last_point");
  expect_same_with_threads(finite_go + after(24275) + "S8", 100000, 0, "key_at_last_point");
  expect_same_with_threads(finite_go + after(24040) + "S8", 100000, 0, "continue_on_last_ray");
  expect_same_with_threads(finite_go + after(24037) + "S8", 100000, 0, "continue_at_ray_end");
}

// The inputs of the key stream fuzz target and the key scripts of its seeds, drawn ahead.
TEST(DrawingThreads, FuzzInputsComeOutTheSame) {
  for (const fuzz_inputs::Input& input : fuzz_inputs::inputs_of("key_stream")) {
    const key_stream::Script script =
        key_stream::decode(fuzz_inputs::bytes_of(input.bytes), input.bytes.size());
    const ObservedRun ahead = observed_run(script.keys, script.max_polls, checked_threads);
    const ObservedRun alone = observed_run(script.keys, script.max_polls, 1);
    EXPECT_TRUE(same_run(ahead, alone, "fuzz_" + input.name));
  }
  for (const fuzz_inputs::Input& input : fuzz_inputs::inputs_of("key_script")) {
    KeyScript script = parse_key_script(input.bytes);
    if (!script.error.empty()) continue;
    const ObservedRun ahead = observed_run(script.keys, 400000, checked_threads);
    const ObservedRun alone = observed_run(script.keys, 400000, 1);
    EXPECT_TRUE(same_run(ahead, alone, "fuzz_" + input.name));
  }
}

// A point on the focus is not finite: it takes plot_point's checked path, which the
// program's thread runs with the state worked out.
TEST(DrawingThreads, PointOnTheFocusTakesTheCheckedPathInOrder) {
  const expected::FocusRay ray = expected::ray_through_focus();
  ASSERT_NE(ray.focus_distance, 0) << "no angle puts a point on the focus";
  for (float random_colors : {1.0f, 0.0f}) {
    std::string states[2];
    Screen screens[2];
    for (int threads : {checked_threads, 1}) {
      start_screen(12, {}, 100000000);
      set_viewport(150, 1, 638, 478, 8, 14);
      random_seed = starting_random_seed;
      ProgramState s = starting_state();
      s.random_colors = random_colors;
      s.focus_distance = ray.focus_distance;
      s.angle_step = ray.angle;
      s.angle_revolution = ray.angle;
      set_drawing_threads(threads);
      EXPECT_EQ(may_draw_ahead(s, false), threads > 1);
      EXPECT_EQ(finite_sweep(s), Transfer::show_panel);
      set_drawing_threads(1);
      const int i = threads == 1;
      states[i] = state_report(s, random_seed);
      screens[i] = screen;
    }
    EXPECT_EQ(states[0], states[1]);
    EXPECT_TRUE(screens[0].pixels == screens[1].pixels);
  }
}

}  // namespace
