// Whole picture-tool runs, started as processes, each form in turn within each round (each
// round starting with another form), so that the ratios compare runs made under the same
// load; the medians (ShotRun_Ratio: the best) of each form are kept.
//
// ShotRun_Ratio: `vorelint-shot --max-polls 3000000 "2222226+426"` (the endless cycle from
// GO until three million points have been polled) against the same run of another build,
// given as VORELINT_BASELINE_SHOT: for instance a build of the commit before the portable
// point arithmetic. Target: baseline/current >= 3.
//
// ShotRun_Threads: the endless cycle's run of 20,000,000 polls with --threads 1, 2, 4 and 8
// and the default, and with VORELINT_BASELINE_SHOT --threads 1 where it is set (a build
// of the drawing before this one); the ratios of whole runs, and of the drawing alone (each
// run less the same run ended at its first poll). Targets: one thread at least 1.1 times as
// fast as the baseline's one thread; 8 threads at least 6.5 times as fast as it, on a free
// machine.
//
// ShotRun_Busy: the same runs with 1, 2, 4, 8 and 15 threads and the default while 15 busy
// loops, which the benchmark starts and ends, compete for the processors (21 rounds: a
// busy machine is the noisier). Targets: the default at least as fast as one thread, and
// at most 15 % slower than the best fixed count.
//
// ShotRun_Web: the same run of the web build's picture tool in node (VORELINT_WEB_SHOT,
// by default web/vorelint-shot.js in the build folder, from scripts/build-web) against
// the native one's with one thread: the drawing's speed (the run less the same run ended
// at its first poll, which is start-up, loading and the PNG file) and the whole runs'.
// Target: the web picture tool at least half as fast as the native one.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "timed_run.h"

namespace {

const std::string endless_keys = "2222226+426";

// Seconds that one run took, or a negative number when it did not run as expected
// (status 3: the poll limit ended it, as it should).
double run_seconds(std::vector<std::string> arguments) { return timed_run(std::move(arguments), 3); }

std::string picture_path(const char* what) {
  return "/tmp/vorelint-shot-" + std::string(what) + "-" + std::to_string(getpid()) + ".png";
}

// A run of the endless cycle: the program (with node in front for a .js one), the threads
// ("" for the default) and the polls.
struct Form {
  std::string label;
  std::string program;
  std::string threads;
  std::string polls = "20000000";

  std::vector<std::string> arguments(const std::string& picture) const {
    std::vector<std::string> a;
    if (program.size() > 3 && program.compare(program.size() - 3, 3, ".js") == 0) a.push_back("node");
    a.insert(a.end(), {program, "--max-polls", polls});
    if (!threads.empty()) a.insert(a.end(), {"--threads", threads});
    a.insert(a.end(), {endless_keys, picture});
    return a;
  }
};

// The medians of the forms' times, from rounds of each form in turn; empty if a run failed.
std::vector<double> median_times(benchmark::State& state, const std::vector<Form>& forms,
                                 const char* name) {
  const std::string picture = picture_path(name);
  std::vector<std::vector<double>> times(forms.size());
  std::size_t round = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < forms.size(); ++i) {
      const std::size_t form = (i + round) % forms.size();
      const double t = run_seconds(forms[form].arguments(picture));
      if (t < 0) {
        state.SkipWithError(("the run failed: " + forms[form].label).c_str());
        std::remove(picture.c_str());
        return {};
      }
      times[form].push_back(t);
    }
    ++round;
  }
  std::remove(picture.c_str());
  std::vector<double> medians;
  for (std::size_t form = 0; form < forms.size(); ++form) {
    std::sort(times[form].begin(), times[form].end());
    medians.push_back(times[form][times[form].size() / 2]);
    state.counters["s_" + forms[form].label] = medians.back();
  }
  return medians;
}

void ShotRun_Ratio(benchmark::State& state) {
  const char* baseline = std::getenv("VORELINT_BASELINE_SHOT");
  const std::string current = VORELINT_SHOT;
  const std::string picture = picture_path("ratio");
  double best_current = 1e300, best_baseline = 1e300;
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      const bool baseline_turn = baseline && (i + round) % 2 == 1;
      const Form form{"", baseline_turn ? baseline : current, "", "3000000"};
      const double t = run_seconds(form.arguments(picture));
      if (t < 0) {
        state.SkipWithError(baseline_turn ? "the baseline run failed" : "the run failed");
        std::remove(picture.c_str());
        return;
      }
      double& best = baseline_turn ? best_baseline : best_current;
      best = std::min(best, t);
    }
    ++round;
  }
  std::remove(picture.c_str());
  state.counters["current_s"] = best_current;
  char summary[128];
  if (baseline) {
    state.counters["baseline_s"] = best_baseline;
    state.counters["baseline/current"] = best_baseline / best_current;
    std::snprintf(summary, sizeof summary, "%.3f s, baseline %.3f s: %.2f times as fast",
                  best_current, best_baseline, best_baseline / best_current);
  } else {
    std::snprintf(summary, sizeof summary, "%.3f s (set VORELINT_BASELINE_SHOT to compare)",
                  best_current);
  }
  state.SetLabel(summary);
}

void ShotRun_Threads(benchmark::State& state) {
  const char* baseline = std::getenv("VORELINT_BASELINE_SHOT");
  std::vector<Form> forms;
  for (const char* threads : {"1", "2", "4", "8", ""}) {
    forms.push_back({*threads ? threads : "default", VORELINT_SHOT, threads});
  }
  forms.push_back({"start", VORELINT_SHOT, "1", "1"});  // the run ended at its first poll
  if (baseline) {
    forms.push_back({"baseline_1", baseline, "1"});
    forms.push_back({"baseline_start", baseline, "1", "1"});
  }
  const std::vector<double> s = median_times(state, forms, "threads");
  if (s.empty()) return;
  // Whole runs, and the drawing alone (the run less start-up, loading and the PNG file).
  const double one = baseline ? s[6] : s[0], one_drawing = baseline ? s[6] - s[7] : s[0] - s[5];
  for (std::size_t form = 0; form < 5; ++form) {
    state.counters["x_" + forms[form].label] = one / s[form];
    state.counters["drawing_x_" + forms[form].label] = one_drawing / (s[form] - s[5]);
  }
  char summary[300];
  std::snprintf(summary, sizeof summary,
                "1 thread %.3f s%s: 1 thread %.2f times as fast, 2: %.2f, 4: %.2f, 8: %.2f, "
                "default: %.2f; the drawing alone (start-up %.3f s less): 1 thread %.2f, 8: %.2f, "
                "default: %.2f", s[0], baseline ? ", times the baseline's 1 thread" : "",
                one / s[0], one / s[1], one / s[2], one / s[3], one / s[4], s[5],
                one_drawing / (s[0] - s[5]), one_drawing / (s[3] - s[5]), one_drawing / (s[4] - s[5]));
  state.SetLabel(summary);
}

// Busy loops for the length of a benchmark, ended with it (and with the benchmark, should
// it die first).
struct BusyLoops {
  std::vector<pid_t> loops;
  explicit BusyLoops(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (unsigned spin = 0;; ++spin) benchmark::DoNotOptimize(spin);
      }
      if (pid > 0) loops.push_back(pid);
    }
  }
  ~BusyLoops() {
    for (pid_t pid : loops) kill(pid, SIGKILL);
    for (pid_t pid : loops) waitpid(pid, nullptr, 0);
  }
  BusyLoops(const BusyLoops&) = delete;
  BusyLoops& operator=(const BusyLoops&) = delete;
};

void ShotRun_Busy(benchmark::State& state) {
  std::vector<Form> forms;
  for (const char* threads : {"1", "2", "4", "8", "15", ""}) {
    forms.push_back({*threads ? threads : "default", VORELINT_SHOT, threads});
  }
  std::vector<double> s;
  {
    BusyLoops busy(15);
    s = median_times(state, forms, "busy");
  }
  if (s.empty()) return;
  const double best = *std::min_element(s.begin(), s.end() - 1);
  state.counters["default/1"] = s[0] / s[5];
  state.counters["default/best"] = best / s[5];
  char summary[200];
  std::snprintf(summary, sizeof summary,
                "with 15 busy loops: 1 thread %.3f s, 2: %.3f, 4: %.3f, 8: %.3f, 15: %.3f, "
                "default %.3f s (%.2f times as fast as 1 thread, %.0f %% slower than the best)",
                s[0], s[1], s[2], s[3], s[4], s[5], s[0] / s[5], (s[5] / best - 1) * 100);
  state.SetLabel(summary);
}

void ShotRun_Web(benchmark::State& state) {
  const char* given = std::getenv("VORELINT_WEB_SHOT");
  const std::string web = given ? given : VORELINT_WEB_SHOT;
  if (!std::filesystem::exists(web)) {
    state.SkipWithError(("no web picture tool at " + web + " (scripts/build-web)").c_str());
    return;
  }
  const std::vector<Form> forms = {{"native", VORELINT_SHOT, "1"},
                                   {"web", web, ""},
                                   {"native_start", VORELINT_SHOT, "1", "1"},
                                   {"web_start", web, "", "1"}};
  const std::vector<double> s = median_times(state, forms, "web");
  if (s.empty()) return;
  const double drawing = (s[0] - s[2]) / (s[1] - s[3]);
  state.counters["web/native_drawing"] = drawing;
  state.counters["web/native_run"] = s[0] / s[1];
  char summary[200];
  std::snprintf(summary, sizeof summary,
                "the web picture tool draws %.2f times as fast as the native one with 1 thread "
                "(%.3f s against %.3f s, start-up less); whole runs %.2f (%.3f s, %.3f s)",
                drawing, s[1] - s[3], s[0] - s[2], s[0] / s[1], s[1], s[0]);
  state.SetLabel(summary);
}

}  // namespace

BENCHMARK(ShotRun_Ratio)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(ShotRun_Threads)->Iterations(11)->Unit(benchmark::kMillisecond);
BENCHMARK(ShotRun_Busy)->Iterations(21)->Unit(benchmark::kMillisecond);
BENCHMARK(ShotRun_Web)->Iterations(11)->Unit(benchmark::kMillisecond);
