// The window's costs: converting one frame of the screen into window pixels, uploading
// it to the window's texture and showing it, in both modes, and the per-point path when
// the keyboard poll is the window's. The window opens on SDL's dummy video driver unless
// SDL_VIDEODRIVER names another (x11 under a real or virtual X server, offscreen).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <vector>

#include "faces/memory/memory_face.h"
#include "screen/current_face.h"
#include "screen/services.h"
#include "screen/screen.h"
#include "faces/window/window_face.h"
#include "faces/window/window_frame.h"
#include "point_sweeps.h"
#include "screen/key_script.h"
#include "shot/shot_run.h"

namespace {

// The screen after the keys: "886" the default figure, "86" the closing screen.
void screen_after(const char* keys) { run_scripted(parse_key_script(keys).keys); }

enum class Shown { memory, window };
Face window_face;

bool window_open(benchmark::State& state) {
  static const bool opened = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    static FaceCommon common;  // as long as the benchmark runs
    if (!open_window(common)) return false;
    window_face = current_face;
    return true;
  }();
  if (!opened) state.SkipWithError("the window did not open");
  return opened;
}

// The scripted keyboard with no keys, or the window, as the face in use.
void use_face(Shown face) {
  start_memory_face({}, std::numeric_limits<std::int64_t>::max());
  if (face == Shown::window) set_face(window_face);
}

void Frame_Convert(benchmark::State& state, const char* keys) {
  screen_after(keys);
  std::vector<std::uint32_t> pixels(frame_width * frame_height);
  std::vector<std::uint8_t> text;
  for (auto _ : state) {
    convert_frame(pixels.data(), frame_width * 4, true, text);
    benchmark::ClobberMemory();
  }
}

void Frame_Upload(benchmark::State& state, const char* keys) {
  if (!window_open(state)) return;
  screen_after(keys);
  for (auto _ : state) upload_frame();
}

// Upload and present: what the window does at each refresh while the program draws.
void Frame_Show(benchmark::State& state, const char* keys) {
  if (!window_open(state)) return;
  screen_after(keys);
  for (auto _ : state) {
    ++screen.writes;
    show_window();
  }
}

void count_points(benchmark::State& state, std::int64_t points) {
  state.counters["points"] =
      benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

// Finite sweeps of the starting figure with the keyboard poll of the given face.
double sweep_seconds(Shown face, ProgramState& program, int sweeps) {
  use_face(face);
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < sweeps; ++i) path_sweep(program);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  use_face(Shown::memory);
  return took.count();
}

void Point_PathWithPoll(benchmark::State& state, Shown face) {
  if (face == Shown::window && !window_open(state)) return;
  ProgramState program = started_program();
  clear_keys();
  std::int64_t points = 0;
  for (auto _ : state) {
    sweep_seconds(face, program, 1);
    points += figure_points(program);
  }
  count_points(state, points);
}

// Both polls in turn within each iteration, so that the ratio compares runs made under
// the same load: how much slower the per-point path is with the window's poll. Each run
// draws for about 100 ms, several refresh periods, so that it pays for the frames the
// window shows while drawing.
void Point_WindowPollRatio(benchmark::State& state) {
  if (!window_open(state)) return;
  ProgramState program = started_program();
  clear_keys();
  constexpr int sweeps = 60;
  double best_memory = 1e300, best_window = 1e300;
  for (auto _ : state) {
    best_memory = std::min(best_memory, sweep_seconds(Shown::memory, program, sweeps));
    best_window = std::min(best_window, sweep_seconds(Shown::window, program, sweeps));
  }
  state.counters["window/memory"] = best_window / best_memory;
  const double points = static_cast<double>(figure_points(program)) * sweeps;
  state.counters["memory_pps"] = points / best_memory;
  state.counters["window_pps"] = points / best_window;
}

// One poll after a point with the window in use, between its looks at the clock and with
// them.
void Poll_Window(benchmark::State& state) {
  if (!window_open(state)) return;
  clear_keys();
  use_face(Shown::window);
  for (auto _ : state) benchmark::DoNotOptimize(poll_key());
  use_face(Shown::memory);
}

}  // namespace

BENCHMARK_CAPTURE(Frame_Convert, graphics, "886");
BENCHMARK_CAPTURE(Frame_Convert, text, "86");
BENCHMARK_CAPTURE(Frame_Upload, graphics, "886");
BENCHMARK_CAPTURE(Frame_Upload, text, "86");
BENCHMARK_CAPTURE(Frame_Show, graphics, "886");
BENCHMARK_CAPTURE(Frame_Show, text, "86");
BENCHMARK_CAPTURE(Point_PathWithPoll, memory, Shown::memory);
BENCHMARK_CAPTURE(Point_PathWithPoll, window, Shown::window);
BENCHMARK(Point_WindowPollRatio)->MinTime(2.0);
BENCHMARK(Poll_Window);
