// The whole picture-tool run `vorelint-shot --max-polls 3000000 "2222226+426"` (the
// endless cycle from GO until three million points have been polled) against the same run
// of another build, given as VORELINT_BASELINE_SHOT: for instance a build of the commit
// before the portable point arithmetic. Both are started as processes in turn within each
// round and the best time of each is kept, so that the ratio compares runs made under the
// same load. Target: baseline/current >= 3.
//
// ShotRun_Threads: the endless cycle's run of 20,000,000 polls with --threads 1, 2, 4 and
// 8, in turn within each round (each round starting with another), the median of each
// kept; the ratios are to 1 thread. Targets: >= 2.5 with 4 threads, >= 3.5 with 8.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Seconds that one run took, or a negative number when it did not run as expected
// (status 3: the poll limit ended it, as it should).
double run_shot(const std::string& program, const std::string& picture,
                const std::string& polls = "3000000", const std::string& threads = "") {
  std::vector<std::string> arguments = {program, "--max-polls", polls};
  if (!threads.empty()) arguments.insert(arguments.end(), {"--threads", threads});
  arguments.insert(arguments.end(), {"2222226+426", picture});
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid;
  int status = -1;
  const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started || waitpid(pid, &status, 0) != pid) return -1;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  return WIFEXITED(status) && WEXITSTATUS(status) == 3 ? took.count() : -1;
}

void ShotRun_Ratio(benchmark::State& state) {
  const char* baseline = std::getenv("VORELINT_BASELINE_SHOT");
  const std::string current = VORELINT_SHOT;
  const std::string picture = "/tmp/vorelint-shot-bench-" + std::to_string(getpid()) + ".png";
  double best_current = 1e300, best_baseline = 1e300;
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      const bool baseline_turn = baseline && (i + round) % 2 == 1;
      const double t = run_shot(baseline_turn ? baseline : current, picture);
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
  const std::string shot = VORELINT_SHOT;
  const std::string picture = "/tmp/vorelint-shot-threads-" + std::to_string(getpid()) + ".png";
  const int counts[] = {1, 2, 4, 8};
  constexpr int forms = 4;
  std::vector<double> times[forms];
  int round = 0;
  for (auto _ : state) {
    for (int i = 0; i < forms; ++i) {
      const int form = (i + round) % forms;
      const double t = run_shot(shot, picture, "20000000", std::to_string(counts[form]));
      if (t < 0) {
        state.SkipWithError("a run failed");
        std::remove(picture.c_str());
        return;
      }
      times[form].push_back(t);
    }
    ++round;
  }
  std::remove(picture.c_str());
  double median[forms];
  for (int form = 0; form < forms; ++form) {
    std::sort(times[form].begin(), times[form].end());
    median[form] = times[form][times[form].size() / 2];
    state.counters["s_" + std::to_string(counts[form])] = median[form];
  }
  char summary[160];
  std::snprintf(summary, sizeof summary, "1 thread %.3f s; 2: %.2f times as fast, 4: %.2f, 8: %.2f",
                median[0], median[0] / median[1], median[0] / median[2], median[0] / median[3]);
  state.SetLabel(summary);
}

}  // namespace

BENCHMARK(ShotRun_Ratio)->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK(ShotRun_Threads)->Iterations(11)->Unit(benchmark::kMillisecond);
