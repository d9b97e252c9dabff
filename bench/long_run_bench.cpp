// The cost of a point of the endless cycle as the angle grows. The cycle never reduces its
// angle, so after long runs the sines and cosines get arguments of a million radians and
// more (the bent angle is about A + A * F / D - 90); the per-point path must not slow
// down with them. Each iteration draws 1,000 rays (238,000 points) of the program's own
// endless_sweep on the memory face, from the given angle on: 0, 500,000, 524,288 (where
// the step 0.031 no longer moves the angle, so the same ray is drawn on and on) and 2^24
// (where no step up to 1 moves it).
//
// LongRun_AngleRatio times both angles in turn within each round and keeps the best time
// of each, so that the ratio compares runs made under the same load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>

#include "faces/memory/memory_face.h"
#include "program/renderer.h"
#include "started_program.h"

namespace {

constexpr std::int64_t points_per_run = 238000;
constexpr float far_angle = 500000;

// The endless cycle from the angle on, stopped at the prompt after points_per_run points.
void cycle_from(ProgramState& state, float angle) {
  start_memory_face({{{'x', 0}, points_per_run - 1}, {{'N', 0}, pressed_when_waiting}},
                       std::numeric_limits<std::int64_t>::max());
  state.angle = angle;
  endless_sweep(state);
  benchmark::ClobberMemory();
}

void LongRun_EndlessPoint(benchmark::State& state) {
  ProgramState program = started_program(ColorMode::rnd, Cycle::on);
  const auto angle = static_cast<float>(state.range(0));
  std::int64_t points = 0;
  for (auto _ : state) {
    cycle_from(program, angle);
    points += points_per_run;
  }
  state.counters["points"] =
      benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
  state.counters["ns/point"] = benchmark::Counter(
      static_cast<double>(points), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LongRun_AngleRatio(benchmark::State& state) {
  ProgramState program = started_program(ColorMode::rnd, Cycle::on);
  double best_near = 1e300, best_far = 1e300;
  auto time = [&](float angle, double& best) {
    auto begin = std::chrono::steady_clock::now();
    cycle_from(program, angle);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    best = std::min(best, took.count());
  };
  int round = 0;
  for (auto _ : state) {
    if (round++ % 2 == 0) {
      time(0, best_near);
      time(far_angle, best_far);
    } else {
      time(far_angle, best_far);
      time(0, best_near);
    }
  }
  const double near_ns = best_near / points_per_run * 1e9;
  const double far_ns = best_far / points_per_run * 1e9;
  state.counters["ns/point_at_0"] = near_ns;
  state.counters["ns/point_at_500000"] = far_ns;
  state.counters["far/near"] = far_ns / near_ns;
  char summary[128];
  std::snprintf(summary, sizeof summary, "%.1f ns a point at angle 0, %.1f at 500000: x %.2f",
                near_ns, far_ns, far_ns / near_ns);
  state.SetLabel(summary);
}

}  // namespace

BENCHMARK(LongRun_EndlessPoint)->Arg(0)->Arg(1000)->Arg(10000)->Arg(100000)->Arg(500000)->Arg(524288)->Arg(16777216)->Unit(benchmark::kMillisecond);
BENCHMARK(LongRun_AngleRatio)->MinTime(2.0)->Unit(benchmark::kMillisecond);
