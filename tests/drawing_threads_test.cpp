// Drawing in batches: the colour source jumped ahead over a ray, the vector colour kernel
// against the points one by one, and the program's sweeps, with and without workers,
// against the sweeps as their rule reads point after point (support/reference_sweeps.h):
// interrupted and ended at every place of a batch and of a ray, the state compared at
// every key and poll; and the plot observer, told of the very points the screen got.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "../fuzz/key_stream_harness.h"
#include "program/drawing_job.h"
#include "program/drawing_threads.h"
#include "program/layout.h"
#include "program/ray_batches.h"
#include "program/renderer.h"
#include "screen/screen.h"
#include "screen/key_script.h"
#include "shot/state_report.h"
#include "support/colour_cases.h"
#include "support/expected_screen.h"
#include "support/fuzz_inputs.h"
#include "support/program_setup.h"
#include "support/reference_sweeps.h"
#include "support/screen_check.h"
#include "support/threads_check.h"

namespace {

constexpr int batch_points = batch_rays * ray_points;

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
                              int threads = checked_threads()) {
  const std::vector<ScriptedKey> keys = keys_of(script);
  const ObservedRun ahead = observed_run(keys, max_polls, threads, poll_every);
  const ObservedRun alone = observed_run(keys, max_polls, 1, poll_every);
  EXPECT_TRUE(same_run(ahead, alone, name)) << "threads " << threads;
}

// The program's renderer from the state, with each number of threads, against the
// reference sweep on the same keys.
void expect_as_the_rule_reads(const ProgramState& state, const std::string& script,
                              std::int64_t max_polls, std::int64_t poll_every,
                              const std::string& name, std::vector<int> threads = {1, 3}) {
  const std::vector<ScriptedKey> keys = keys_of(script);
  const ObservedRun rule =
      observed_sweep(reference::render_figure, state, keys, max_polls, 1, poll_every);
  for (int n : threads) {
    const ObservedRun drawn = observed_sweep(render_figure, state, keys, max_polls, n, poll_every);
    EXPECT_TRUE(same_run(drawn, rule, name + "_" + std::to_string(n))) << n << " threads";
  }
}

ProgramState state_with(float random_colors, bool endless) {
  ProgramState s = starting_state();
  s.random_colors = random_colors;
  s.endless_cycle = endless ? 1 : 0;
  s.angle_revolution = 100000;  // rays enough for every interruption
  return s;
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

// colour_after against choose_colour and the floor rule point by point: from counts next
// to where the fade turns (the cycle's 150,001) and where a single's sum stops (2^24), and
// from the sources that are stepped (a count off the fade's course, neither colour mode).
TEST(RayPlan, ColourAfterPointsIsTheColoursPointByPoint) {
  struct Case {
    FloorRule rule;
    float random_colors;
    std::vector<float> counts;
  };
  const Case cases[] = {
      {FloorRule::finite, 0, {0, 1, 139999, 149990, 150000, 16777216 - 238, 16777216 - 1, 16777216}},
      {FloorRule::endless, 0, {0, 1, 149762, 149763, 149999, 150000, 150001, 2e6f, 0.5f, -3}},
      {FloorRule::finite, 1, {0, 17}},
      {FloorRule::endless, 1, {0, 150000}},
      {FloorRule::finite, 2, {0, 5}},
      {FloorRule::endless, 2, {0, 5}},
  };
  for (const Case& c : cases) {
    const Colouring how{c.rule, c.random_colors, Viewport{}};
    for (float count : c.counts) {
      for (float color : {3.0f, 0.5f, -2.0f}) {
        const PointColour start{color, count, 11837123u};
        PointColour stepped = start;
        for (int points = 0; points <= ray_points; ++points) {
          const PointColour jumped = colour_after(start, how, points);
          ASSERT_EQ(jumped.count, stepped.count) << count << " after " << points;
          ASSERT_EQ(jumped.seed, stepped.seed) << count << " after " << points;
          if (!(c.random_colors == 0 || c.random_colors == 1)) {
            ASSERT_EQ(jumped.color, stepped.color) << count << " after " << points;
          }
          choose_colour(c.random_colors, stepped);
          apply_floor_rule(c.rule, stepped);
        }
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

// ---- The vector colour kernel ----

// Every lane as colour_and_code_one_by_one gives it: the codes and the colours bit for
// bit, for the random colours from any seed and the fade from counts next to its turns,
// in both sweeps, with the figure's viewport and others, for rays of every length.
TEST(ColourKernel, GivesTheCodesAndColoursOfThePointsOneByOne) {
  const ColourKernel kernel = colour_kernel();
  if (!kernel) GTEST_SKIP() << "this build or processor has no vector colour kernel";
  std::mt19937 random(7);
  colour_cases::Ray ray;
  long points = 0;
  for (int round = 0; round < 20000; ++round) {
    colour_cases::draw(random, round, ray);
    const int i = colour_cases::first_difference(kernel, ray);
    ASSERT_EQ(i, -1) << "round " << round << ": point " << i << " at (" << ray.x[i] << ", "
                     << ray.y[i] << "), mode " << ray.how.random_colors;
    points += ray.points;
  }
  EXPECT_GT(points, 2000000);
}

// ---- The sweeps against their rule ----

// A key at every place of a batch, and so of a ray: the n-th interruption comes n polls
// after the last answer, and the drawing goes on (the finite sweep in the middle of its
// ray, the cycle at its next angle), so the batches of each job start everywhere too.
// The state is compared at every key, the screen and the state at the end.
TEST(DrawingThreads, KeysAtEveryPlaceOfABatchAreTakenAsTheRuleReads) {
  std::string keys;
  for (int polls = 0; polls <= batch_points; ++polls) {
    keys += after(polls) + (polls % 2 ? "S" : "<enter>");
  }
  keys += after(5) + "N";
  for (float random_colors : {1.0f, 0.0f}) {
    for (bool endless : {false, true}) {
      const std::string name = std::string(endless ? "cycle" : "finite") +
                               (random_colors == 1 ? "_rnd" : "_rch");
      expect_as_the_rule_reads(state_with(random_colors, endless), keys, 10000000, 0, name);
    }
  }
}

// The state at every poll, through keys, the points on the viewport's edges that are
// clipped, and the fade's turn in the cycle.
TEST(DrawingThreads, StateAtEveryPollIsAsTheRuleReads) {
  const std::string keys = after(300) + "S" + after(2000) + "S" + after(2500) + "N";
  for (float random_colors : {1.0f, 0.0f}) {
    expect_as_the_rule_reads(state_with(random_colors, false), keys, 100000, 1, "polls_finite");
    ProgramState cycle = state_with(random_colors, true);
    cycle.point_count = 149000;
    expect_as_the_rule_reads(cycle, keys, 100000, 1, "polls_cycle", {1, 2, 8});
  }
}

// Colour sources off the planned course, point by point: neither colour mode (the colour
// as it was, floored by the finite sweep's rule; below 0 in the cycle, which resets its
// count every point and draws nothing, an error stop), and counts the fade never reaches.
TEST(DrawingThreads, UnplannedColourSourcesAreDrawnAsTheRuleReads) {
  const std::string keys = after(1000) + "S" + after(3000) + "N";
  struct Case {
    float random_colors, color, count;
    bool endless;
  };
  const Case cases[] = {{2, 7, 0, false},   {2, 0.5f, 0, false},     {2, 7, 0, true},
                        {2, -0.2f, 9, true}, {2, -3, 9, true},        {0, 0, 160000, true},
                        {0, 0, 0.5f, false}, {0, 0, 2e7f, false}};
  int number = 0;
  for (const Case& c : cases) {
    ProgramState s = state_with(c.random_colors, c.endless);
    s.point_color = c.color;
    s.point_count = c.count;
    expect_as_the_rule_reads(s, keys, 100000, 97, "unplanned_" + std::to_string(++number));
  }
}

// The finite sweep to its end, and ended after a continue on its last ray and point.
TEST(DrawingThreads, FiniteSweepsEndAsTheRuleReads) {
  for (const std::string keys : {"", "<after 24274>xS", "<after 24275>xS", "<after 24040>xS",
                                 "<after 24037>xS", "<after 237>xS<after 0>xS"}) {
    ProgramState s = starting_state();
    s.angle_revolution = keys.empty() ? 3.14f : 0.2f;
    expect_as_the_rule_reads(s, keys, 100000, 0, "to_the_end", {1, 2, 3, 8});
  }
}

// A point on the focus is not finite: it takes plot_point's checked path in its place.
TEST(DrawingThreads, PointOnTheFocusTakesTheCheckedPathInOrder) {
  const expected::FocusRay ray = expected::ray_through_focus();
  ASSERT_NE(ray.focus_distance, 0) << "no angle puts a point on the focus";
  for (float random_colors : {1.0f, 0.0f}) {
    ProgramState s = starting_state();
    s.random_colors = random_colors;
    s.focus_distance = ray.focus_distance;
    s.angle_step = ray.angle;
    s.angle_revolution = ray.angle;
    expect_as_the_rule_reads(s, "", 100000, 1, "focus", {1, 2, 8});
  }
}

// Workers put aside in the middle of batches, and between claiming a batch and marking it
// computing: each stays aside until the program's thread has plotted its batch, which the
// program's thread then has to compute itself. Runs with one job each (no key before the
// end), so that every batch set aside is one the run needs.
std::thread::id program_thread;
unsigned long long batches_before = 0;
std::atomic<int> put_aside_times{0};

void put_aside(std::uint64_t batch, int ray) {
  const bool aside = (batch % 4 == 1 && ray == -1) || (batch % 4 == 3 && ray == 2);
  if (std::this_thread::get_id() == program_thread || !aside || batch > 40) return;
  ++put_aside_times;
  while (drawing_counts().batches <= batches_before + batch) std::this_thread::yield();
}

TEST(DrawingThreads, BatchesOfWorkersPutAsideAreTakenOverAsTheRuleReads) {
  program_thread = std::this_thread::get_id();
  int times = 0;
  for (int threads : {2, 4, 8}) {
    for (const ProgramState& s : {starting_state(), state_with(0, true)}) {
      const std::vector<ScriptedKey> none;
      const ObservedRun rule = observed_sweep(reference::render_figure, s, none, 90000, 1, 97);
      batches_before = drawing_counts().batches;
      const unsigned long long taken_over = drawing_counts().taken_over;
      put_aside_times = 0;
      pause_computing_with(put_aside);
      const ObservedRun drawn = observed_sweep(render_figure, s, none, 90000, threads, 97);
      pause_computing_with(nullptr);
      EXPECT_TRUE(same_run(drawn, rule, "put_aside_" + std::to_string(threads)));
      EXPECT_GE(drawing_counts().taken_over - taken_over, static_cast<unsigned>(put_aside_times));
      times += put_aside_times;
    }
  }
  EXPECT_GT(times, 0) << "no worker claimed a batch to be put aside";
}

// A text screen: every point takes the checked path, whose first one stops the program.
TEST(DrawingThreads, ErrorStopComesAtTheFirstPoint) {
  for (int threads : {1, 3}) {
    set_drawing_threads(threads);
    start_screen(0, {}, 1000);
    random_seed = starting_random_seed;
    ProgramState s = starting_state();
    try {
      finite_sweep(s);
      ADD_FAILURE() << "no error stop";
    } catch (const ProgramExit& exit) {
      EXPECT_EQ(exit.reason, exit_reason::error_stop);
    }
    set_drawing_threads(1);
    EXPECT_EQ(s.radius, 1);
    EXPECT_EQ(s.angle, 0);
    EXPECT_EQ(random_seed, next_seed(starting_random_seed));
  }
}

TEST(DrawingThreads, CountsOfThreadsAreBroughtIntoRange) {
  set_drawing_threads(0);
  EXPECT_EQ(drawing_threads(), 1);
  set_drawing_threads(1000);
  EXPECT_EQ(drawing_threads(), max_drawing_threads);
  set_drawing_threads(1);
  EXPECT_GE(processor_threads(), 1);
}

TEST(DrawingThreads, AControlGroupsQuotaGivesProcessorsWithinRange) {
  const struct {
    const char* quota;
    double period;
    int processors;
  } cases[] = {
      {"150000", 100000, 2},           {"50000", 100000, 1},  {"800000", 100000, 8},
      {"3000000000000", 1000, max_drawing_threads},  // past any int as a ratio
      {"nan", 100000, 1},              {"0", 100000, 1},      {"-5", 100000, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(processors_of_quota(c.quota, c.period), c.processors) << c.quota;
}

// ---- Whole runs with workers against runs without ----

// The state at every poll, with keys in between, with 2, 8, 16 and 64 threads (more than
// most machines have processors: the system puts workers aside in the middle of batches).
TEST(DrawingThreads, StateAtEveryPollIsTheSameWithAnyThreads) {
  const std::string keys = after(300) + "S" + after(1000) + "S" + after(2500);
  expect_same_with_threads(finite_go + keys + "N", 100000, 1, "polls_finite");
  expect_same_with_threads(fading_cycle_go + keys + "S", 6000, 1, "polls_fading_cycle");
  for (int threads : {2, 8, 16, 64}) {
    expect_same_with_threads(cycle_go + keys + "S", 6000, 7, "polls_cycle", threads);
    expect_same_with_threads(cycle_go + after(200000) + "S", 300000, 997, "polls_long_cycle",
                             threads);
  }
}

// The run ended by the poll limit at places of a batch: the state as the last poll left it.
TEST(DrawingThreads, RunEndedAtAnyPollLeavesTheSameState) {
  for (int polls = 0; polls <= 2 * batch_points; polls += 37) {
    const std::string name = "limit_" + std::to_string(polls);
    expect_same_with_threads(finite_fading_go, polls, 0, name);
    expect_same_with_threads(cycle_go + after(polls / 3) + "S", polls, 0, name);
  }
}

// The inputs of the key stream fuzz target and the key scripts of its seeds.
TEST(DrawingThreads, FuzzInputsComeOutTheSame) {
  for (const fuzz_inputs::Input& input : fuzz_inputs::inputs_of("key_stream")) {
    const key_stream::Script script =
        key_stream::decode(fuzz_inputs::bytes_of(input.bytes), input.bytes.size());
    const ObservedRun ahead = observed_run(script.keys, script.max_polls, checked_threads());
    const ObservedRun alone = observed_run(script.keys, script.max_polls, 1);
    EXPECT_TRUE(same_run(ahead, alone, "fuzz_" + input.name));
  }
  for (const fuzz_inputs::Input& input : fuzz_inputs::inputs_of("key_script")) {
    KeyScript script = parse_key_script(input.bytes);
    if (!script.error.empty()) continue;
    const ObservedRun ahead = observed_run(script.keys, 400000, checked_threads());
    const ObservedRun alone = observed_run(script.keys, 400000, 1);
    EXPECT_TRUE(same_run(ahead, alone, "fuzz_" + input.name));
  }
}

// ---- The plot observer ----

struct Plotted {
  float x, y, color;
  bool drawn;
  bool operator==(const Plotted& o) const {
    return std::memcmp(&x, &o.x, sizeof x) == 0 && std::memcmp(&y, &o.y, sizeof y) == 0 &&
           std::memcmp(&color, &o.color, sizeof color) == 0 && drawn == o.drawn;
  }
};
std::vector<Plotted> plotted;
void note_plot(float x, float y, float color, bool drawn) { plotted.push_back({x, y, color, drawn}); }

// The points told of by the run, and the screen as the run left it.
std::vector<Plotted> observed_plots(Renderer render, const ProgramState& state,
                                    const std::string& script, int threads, Picture& screen_after,
                                    Picture& figure_begun) {
  plotted.clear();
  observe_plots(note_plot);
  observed_sweep(render, state, keys_of(script), 1000000, threads);
  observe_plots(nullptr);
  screen_after = screen_picture();
  // The screen before the rays: the same run with no points.
  ProgramState none = state;
  none.angle_revolution = -1;
  none.endless_cycle = 0;
  observed_sweep(reference::render_figure, none, {}, 1000000, 1);
  figure_begun = screen_picture();
  return std::move(plotted);
}

// Every point the program plots, in order, exactly as the rule's sweep plots them: the
// same singles and the same drawn or not, with any number of threads, the clipped points
// and the point on the focus included; and the drawn ones, painted over the screen as the
// figure began, make the screen the run left.
TEST(PlotObserver, IsToldOfThePointsTheScreenGot) {
  const expected::FocusRay focus = expected::ray_through_focus();
  ProgramState through_focus = starting_state();
  through_focus.focus_distance = focus.focus_distance;
  through_focus.angle_step = focus.angle;
  through_focus.angle_revolution = focus.angle;
  ProgramState cycle = starting_state();
  cycle.endless_cycle = 1;
  cycle.random_colors = 0;
  struct Case {
    ProgramState state;
    std::string keys;
  };
  for (const Case& c : {Case{starting_state(), ""}, Case{through_focus, ""},
                        Case{cycle, "<after 30000>xS<after 5000>x"}}) {
    Picture expected_after, begun;
    const std::vector<Plotted> rule =
        observed_plots(reference::render_figure, c.state, c.keys, 1, expected_after, begun);
    ASSERT_FALSE(rule.empty());
    for (int threads : {1, 3, 8}) {
      Picture after, begun_too;
      const std::vector<Plotted> told =
          observed_plots(render_figure, c.state, c.keys, threads, after, begun_too);
      ASSERT_EQ(told.size(), rule.size()) << threads << " threads";
      for (std::size_t i = 0; i < told.size(); ++i) ASSERT_TRUE(told[i] == rule[i]) << "point " << i;
      EXPECT_TRUE(same_picture(after, expected_after, "observed"));
    }
    if (!c.keys.empty()) continue;  // the prompt stands on the screen too
    long drawn = 0;
    for (const Plotted& p : rule) {
      int index = 0, color = 0;
      if (!p.drawn) continue;
      ASSERT_EQ(plot_case(p.x, p.y, p.color, Viewport{150, 1, 638, 478}, index, color),
                PlotCase::plotted);
      begun.colors[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(color);
      ++drawn;
    }
    EXPECT_TRUE(same_picture(expected_after, begun, "observed_painted"));
    EXPECT_GT(drawn, 0);
  }
}

}  // namespace
