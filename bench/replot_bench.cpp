// Re-plots, in process, from the run (with a thread a processor, as the picture tool
// draws) to the file written:
//
// Replot_DefaultFigure4K: `vorelint-shot --size 3840x2880 --style points 886 OUT.png`, the
// run with its record, cairo's drawing, the PNG file. Target: well under a second (< 0.5 s).
//
// Replot_Endless20MillionToSvg: the endless cycle for 20,000,000 points re-plotted as an SVG
// file at 640x480 and at 3840x2880, and its size (the counters file_bytes, marks, and
// bytes_per_mark). Target: the file within its bound, vector_mark_budget marks of at most
// 70 bytes each and 1 MB for the rest (36 MB): at 3840x2880 the figure's points fall on
// more output pixels than the budget, and are merged on a coarser grid.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "files/replot_file.h"
#include "program/drawing_threads.h"
#include "screen/face.h"
#include "screen/key_script.h"
#include "screen/picture.h"
#include "shot/shot_drawing.h"
#include "shot/shot_replot.h"
#include "shot/shot_run.h"

namespace {

constexpr std::uint64_t svg_bound = vector_mark_budget * 70 + 1'000'000;

// The run of the keys re-plotted into path as the words ask; the file's size, or -1.
long long replot_file(const std::string& keys, const DrawingWords& words, const std::string& path,
                      ReplotReport* report = nullptr) {
  DrawingChoice choice;
  std::string error;
  if (!choose_drawing(path, words, choice, error)) return -1;
  KeyScript script = parse_key_script(keys);
  ShotReplot replot;
  set_drawing_threads(processor_threads());  // as the picture tool draws
  begin_shot_replot(replot, choice);
  run_scripted(script.keys, default_max_polls, script.end_after);
  end_shot_replot(replot);
  ReplotReport said;
  if (!write_replot(path, choice.format, choice.options, screen_picture(), replot.record,
                    screen_key_script(), choice.text, screen_description(), said, error)) {
    return -1;
  }
  if (report) *report = said;
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_size : -1;
}

std::string scratch(const char* name) {
  return "/tmp/vorelint-replot-bench-" + std::to_string(getpid()) + "-" + name;
}

void Replot_DefaultFigure4K(benchmark::State& state) {
  const std::string path = scratch("4k.png");
  for (auto _ : state) {
    if (replot_file("886", {{"--size", "3840x2880"}, {"--style", "points"}}, path) < 0) {
      state.SkipWithError("the re-plot was not written");
      break;
    }
  }
  std::remove(path.c_str());
}
BENCHMARK(Replot_DefaultFigure4K)->Unit(benchmark::kMillisecond)->UseRealTime();

void Replot_Endless20MillionToSvg(benchmark::State& state) {
  const std::string size = state.range(0) == 1 ? "640x480" : "3840x2880";
  const std::string path = scratch("endless.svg");
  long long bytes = -1;
  ReplotReport report;
  for (auto _ : state) {
    bytes = replot_file("2222226+426<after 20000000>", {{"--size", size}, {"--style", "points"}}, path, &report);
    if (bytes < 0) {
      state.SkipWithError("the re-plot was not written");
      break;
    }
  }
  std::remove(path.c_str());
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.counters["points"] = static_cast<double>(report.points);
  state.counters["marks"] = static_cast<double>(report.marks);
  state.counters["grid"] = report.grid;
  state.counters["bytes_per_mark"] = report.marks ? static_cast<double>(bytes) / static_cast<double>(report.marks) : 0;
  state.counters["within_bound"] = bytes >= 0 && static_cast<std::uint64_t>(bytes) <= svg_bound;
}
BENCHMARK(Replot_Endless20MillionToSvg)->Arg(1)->Arg(6)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
