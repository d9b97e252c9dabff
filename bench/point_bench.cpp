// Points per second of the per-point path, measured against the floor: the x87 and glibc
// sincos arithmetic of the program before its portable point arithmetic. Every benchmark
// sweeps the starting figure (24,276 points) once per iteration; its `points` counter is
// the rate.
//
// Point_Ratios times all the sweeps in turn within each of its rounds and keeps the best
// time of each, so that its ratios compare runs made under the same load on this noisy
// machine. Target: floor/path >= 4 (the whole per-point path, plot and poll included, at
// least 4 times as fast as the floor's arithmetic alone).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "point_sweeps.h"

namespace {

void count_points(benchmark::State& state, std::int64_t points) {
  state.counters["points"] =
      benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

void Point_Floor(benchmark::State& state) {
  const ProgramState start = started_program();
  std::int64_t points = 0;
  for (auto _ : state) points += floor_sweep(start, keep_point);
  count_points(state, points);
}

void Point_Arithmetic(benchmark::State& state, ColorMode mode) {
  ProgramState program = started_program(mode);
  std::int64_t points = 0;
  for (auto _ : state) points += arithmetic_sweep(program);
  count_points(state, points);
}

void Point_Path(benchmark::State& state, ColorMode mode) {
  ProgramState program = started_program(mode);
  std::int64_t points = 0;
  for (auto _ : state) points += path_sweep(program);
  count_points(state, points);
}

void Point_Naive(benchmark::State& state) {
  const ProgramState start = started_program();
  std::int64_t points = 0;
  for (auto _ : state) points += naive_sweep(start, keep_point);
  count_points(state, points);
}

// The floor has to compute the very points that compute_point gives, or its time means
// nothing: both must agree bit for bit over the whole figure.
bool floor_computes_the_same_points() {
  ProgramState program = started_program();
  std::vector<float> expected;
  floor_sweep(program, [&](float x, float y) {
    expected.push_back(x);
    expected.push_back(y);
  });
  std::size_t next = 0;
  bool same = true;
  for (program.angle = 0; program.angle <= program.angle_revolution;
       program.angle = program.angle + program.angle_step) {
    const numeric::RayAim ray = aim_ray(program.angle);
    for (program.radius = 1; program.radius <= ray_points; program.radius = program.radius + 1) {
      compute_point(program, ray);
      same = same && next + 1 < expected.size() &&
             std::memcmp(&program.point_x, &expected[next], sizeof(float)) == 0 &&
             std::memcmp(&program.point_y, &expected[next + 1], sizeof(float)) == 0;
      next += 2;
    }
  }
  return same && next == expected.size();
}

enum Sweep { floor_form, arithmetic_rnd, arithmetic_rch, path_rnd, path_rch, naive, sweeps };

void Point_Ratios(benchmark::State& state) {
  if (!floor_computes_the_same_points()) {
    state.SkipWithError("the floor does not compute the points that compute_point gives");
    return;
  }
  const ProgramState start = started_program();
  ProgramState rnd = started_program(ColorMode::rnd);
  ProgramState rch = started_program(ColorMode::rch);
  std::array<double, sweeps> best;
  best.fill(1e300);
  auto time = [&](Sweep which) {
    auto begin = std::chrono::steady_clock::now();
    switch (which) {
      case floor_form: floor_sweep(start, keep_point); break;
      case arithmetic_rnd: arithmetic_sweep(rnd); break;
      case arithmetic_rch: arithmetic_sweep(rch); break;
      case path_rnd: path_sweep(rnd); break;
      case path_rch: path_sweep(rch); break;
      case naive: naive_sweep(start, keep_point); break;
      case sweeps: break;
    }
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
    best[which] = std::min(best[which], took.count());
  };
  int round = 0;
  for (auto _ : state) {
    // A different order in each round, so that no sweep always follows the same one.
    for (int i = 0; i < sweeps; ++i) time(static_cast<Sweep>((i + round) % sweeps));
    ++round;
  }
  const double arithmetic_over_floor = best[arithmetic_rnd] / best[floor_form];
  const double path_over_arithmetic = best[path_rnd] / best[arithmetic_rnd];
  const double naive_over_floor = best[naive] / best[floor_form];
  const double floor_over_path = best[floor_form] / best[path_rnd];
  state.counters["floor/path"] = floor_over_path;
  state.counters["RCH_floor/path"] = best[floor_form] / best[path_rch];
  state.counters["arithmetic/floor"] = arithmetic_over_floor;
  state.counters["path/arithmetic"] = path_over_arithmetic;
  state.counters["RCH_arithmetic/floor"] = best[arithmetic_rch] / best[floor_form];
  state.counters["RCH_path/arithmetic"] = best[path_rch] / best[arithmetic_rch];
  state.counters["naive/floor"] = naive_over_floor;
  char summary[160];
  std::snprintf(summary, sizeof summary,
                "floor/path = %.2f (%s fast path), arithmetic/floor = %.2f, "
                "path/arithmetic = %.2f, naive = %.1f x floor",
                floor_over_path, numeric::fast_path_name(), arithmetic_over_floor,
                path_over_arithmetic, naive_over_floor);
  state.SetLabel(summary);
}

}  // namespace

BENCHMARK(Point_Floor);
BENCHMARK_CAPTURE(Point_Arithmetic, RND, ColorMode::rnd);
BENCHMARK_CAPTURE(Point_Arithmetic, RCH, ColorMode::rch);
BENCHMARK_CAPTURE(Point_Path, RND, ColorMode::rnd);
BENCHMARK_CAPTURE(Point_Path, RCH, ColorMode::rch);
BENCHMARK(Point_Naive);
BENCHMARK(Point_Ratios)->MinTime(2.0);
