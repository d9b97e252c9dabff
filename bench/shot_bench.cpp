// The whole picture-tool run `vorelint-shot --max-polls 3000000 "2222226+426"` (the
// endless cycle from GO until three million points have been polled) against the same run
// of another build, given as VORELINT_BASELINE_SHOT: for instance a build of the commit
// before the portable point arithmetic. Both are started as processes in turn within each
// round and the best time of each is kept, so that the ratio compares runs made under the
// same load. Target: baseline/current >= 3.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

extern char** environ;

namespace {

// Seconds that one run took, or a negative number when it did not run as expected
// (status 3: the poll limit ended it, as it should).
double run_shot(const std::string& program, const std::string& picture) {
  std::string path = program, polls = "3000000", keys = "2222226+426", flag = "--max-polls",
              out = picture;
  char* argv[] = {path.data(), flag.data(), polls.data(), keys.data(), out.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid;
  int status = -1;
  const bool started = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) == 0;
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

}  // namespace

BENCHMARK(ShotRun_Ratio)->Iterations(15)->Unit(benchmark::kMillisecond);
