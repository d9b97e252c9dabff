// The picture tool's videos of ten seconds of the endless cycle in RCH, made by
// vorelint-shot as a process with standard error away from a terminal, pinned to one
// processor (as are the threads it starts: --threads 1 draws and encodes on one).
//
// VideoRender_TenSeconds/CASE: the time to make a video of 10 s (100,000 points at the
// default 10,000 a second, 30 frames a second, no hold): MP4 and WebM at 2x, WebM at
// its default 1x, APNG. Target: less than 10 s at 2x, faster than it plays
// ("realtime" > 1).
//
// VideoSize_TenSeconds/SPEED: the bytes of the same 300 frames as an animated GIF (the
// screen every 333 polls: --frame-every 333, beside --speed 9990) and as each video at
// 1x (and MP4 and WebM at 2x), the drawing at SPEED points a second; the ratio
// gif_per_webm_1x is the GIF's size over the WebM's at 1x (the target: 10 or more).
#include <benchmark/benchmark.h>
#include <sched.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "timed_run.h"

namespace {

const std::string folder = "/tmp/vorelint-video-bench-" + std::to_string(getpid());

// Runs vorelint-shot with the arguments; the seconds it took, or -1 when it failed.
double run_shot(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), VORELINT_SHOT);
  return timed_run(std::move(arguments), 0);
}

double file_size(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? static_cast<double>(status.st_size) : -1;
}

// The processes started from here run on one processor, the first this one may use.
void one_processor() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (!CPU_ISSET(cpu, &allowed)) continue;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    return;
  }
}

// RCH, the endless cycle, GO; a key after `points` points: the prompt, held.
std::string endless(long points) { return "222226-426+426<after " + std::to_string(points - 1) + ">x"; }

struct RenderCase {
  const char* format;
  const char* scale;
};
const RenderCase render_cases[] = {{"mp4", "2"}, {"webm", "2"}, {"webm", "1"}, {"apng", "1"}};

void VideoRender_TenSeconds(benchmark::State& state) {
  one_processor();
  mkdir(folder.c_str(), 0700);
  const RenderCase& c = render_cases[state.range(0)];
  const std::string format = c.format;
  state.SetLabel(format + " " + c.scale + "x");
  const std::string video = folder + "/render." + format;
  double best = 1e300;
  for (auto _ : state) {
    const double took = run_shot({"--threads", "1", "--hold", "0", "--scale", c.scale, "--video", video,
                                  endless(100000), folder + "/render.png"});
    if (took < 0) {
      state.SkipWithError("vorelint-shot --video failed");
      return;
    }
    best = std::min(best, took);
    state.SetIterationTime(took);
  }
  state.counters["seconds_for_10s"] = best;
  state.counters["realtime"] = 10 / best;
  state.counters["bytes"] = file_size(video);
}
BENCHMARK(VideoRender_TenSeconds)->DenseRange(0, 3)->UseManualTime()->Iterations(3)->Unit(benchmark::kSecond);

void VideoSize_TenSeconds(benchmark::State& state) {
  mkdir(folder.c_str(), 0700);
  const long speed = state.range(0);
  const std::string keys = endless(speed * 10);
  const std::string speed_text = std::to_string(speed * 999 / 1000);  // 333 polls a frame at 10,000
  const std::string every = std::to_string(speed / 30);
  const std::string picture = folder + "/size.png";
  struct Made {
    const char* name;
    std::vector<std::string> options;
  };
  const std::vector<Made> made = {
      {"webm_1x", {}},
      {"webm_2x", {"--scale", "2"}},
      {"webm_lossless_1x", {"--lossless"}},
      {"mp4_1x", {"--scale", "1"}},
      {"mp4_2x", {}},
      {"apng_1x", {}},
  };
  for (auto _ : state) {
    const double took = run_shot({"--gif", folder + "/size.gif", "--frame-every", every, keys, picture});
    if (took < 0) {
      state.SkipWithError("vorelint-shot --gif failed");
      return;
    }
    state.counters["gif"] = file_size(folder + "/size.gif");
    for (const Made& m : made) {
      const std::string name = m.name;
      const std::string video = folder + "/size." + name.substr(0, name.find('_'));
      std::vector<std::string> arguments = {"--hold", "0", "--speed", speed_text, "--video", video};
      arguments.insert(arguments.end(), m.options.begin(), m.options.end());
      arguments.insert(arguments.end(), {keys, picture});
      if (run_shot(arguments) < 0) {
        state.SkipWithError(("vorelint-shot --video failed for " + name).c_str());
        return;
      }
      state.counters[name] = file_size(video);
    }
  }
  state.counters["gif_per_webm_1x"] = state.counters["gif"] / state.counters["webm_1x"];
}
BENCHMARK(VideoSize_TenSeconds)->Arg(10000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
