#pragma once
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

// What the drawing did since the process started, on the program's thread: the batches it
// plotted, the ones it computed itself, and of those the ones it took over from a late
// worker (for the tests and the benchmarks).
struct DrawingCounts {
  unsigned long long batches = 0, computed_here = 0, taken_over = 0;
};
DrawingCounts drawing_counts();
