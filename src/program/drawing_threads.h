#pragma once
#include <string>

// The threads that draw: the program's thread and a team of workers, which compute the
// rays of a sweep in batches ahead of the program's thread; it plots them in order, with a
// poll after every point, as the sweeps' rule has it (draw_rays). The picture and the
// state are the same with any number of threads, at every poll.

// The threads that draw, the program's own included: 1 draws on the program's thread
// alone. Out-of-range counts are brought into 1 to max_drawing_threads.
constexpr int max_drawing_threads = 64;
void set_drawing_threads(int threads);
int drawing_threads();
// One a processor that the process may use (its affinity, its control group's quota),
// within 1 to max_drawing_threads; 1 where the build has no threads.
int processor_threads();
// The processors a control group's quota gives (cgroup v2's cpu.max: the quota and its
// period, in microseconds), rounded up, within 1 to max_drawing_threads; 1 where the quota
// is not a number.
int processors_of_quota(const std::string& quota, double period);
// The threads that draw unless told otherwise: one a processor, up to 8. The program's
// thread plots every point, in order, and past some 7 workers computing for it more of
// them only take processors from it: on 15 cores, 8 to 10 threads drew fastest whether
// the machine was free or busy, and 13 to 15 some 15 to 30 % slower.
constexpr int most_default_threads = 8;
inline int default_drawing_threads() {
  const int processors = processor_threads();
  return processors < most_default_threads ? processors : most_default_threads;
}

// What the drawing did since the process started, on the program's thread: the batches it
// plotted, the ones it computed itself, and of those the ones it took over from a late
// worker (for the tests and the benchmarks).
struct DrawingCounts {
  unsigned long long batches = 0, computed_here = 0, taken_over = 0;
};
DrawingCounts drawing_counts();
