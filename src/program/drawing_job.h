#pragma once
// A job of the drawing: the rays of a sweep from one ray on, in batches that the program's
// thread and the team's workers compute and the program's thread plots in order, until the
// sweep ends, or a key, an error stop or the face ends the job. Nothing computed reaches
// the screen or the state but through the program's thread's plot.
//
// Batch n has place n % places in the ring, whose word tells its buffer and its phase:
// planned, computing or done. The hand-over keeps
//   taken <= claimed <= planned <= taken + places
// taken: the next batch to plot; claimed: the next to compute, taken from an atomic
// counter by every thread alike; planned: the batches before it are planned. The program's
// thread alone plans (a free buffer's plan, then the word), plots (a done buffer's codes)
// and frees a buffer it has plotted. A thread writes only into the buffer of a batch it
// claimed, and publishes it by changing the word from computing to done. Where a worker is
// late with the batch that the program's thread needs next (the system has put it aside),
// the program's thread computes that batch into a free buffer and publishes it itself:
// the late worker's change of the word then fails, and it frees its buffer itself. The
// ring is planned a half at a time, so that sleeping workers are woken once a half ring.
// A worker touches a job only while the team counts it in it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "program/ray_batches.h"

struct Batch {
  BatchPlan plan;
  PlotCode codes[batch_rays][ray_lanes];
  std::unique_ptr<RaySingles[]> singles;  // batch_rays of them, for a plot observer
};

class DrawingJob {
 public:
  DrawingJob(const RaySweep& sweep, const PlannedRay& first);  // the team joins it
  ~DrawingJob();                                               // and leaves it
  DrawingJob(const DrawingJob&) = delete;
  DrawingJob& operator=(const DrawingJob&) = delete;
  // Batch n once it is computed (n is the next to plot): meanwhile the program's thread
  // computes batches itself, the very one a worker is late with.
  const Batch& take(std::uint64_t n);
  void release(std::uint64_t n);  // plotted: its place takes a later batch
  // Worker `index`'s part: whether the job wants it now, and batches while it does.
  bool wants(int index) const;
  void work(int index);
  int idle_spins() const { return spin_long_ ? 4000 : 200; }
  bool stopping() const { return stop_.load(std::memory_order_relaxed); }

 private:
  bool claim(std::uint64_t& n, std::uint64_t& word);
  bool compute(std::uint64_t n, std::uint64_t from, int into);
  void plan_up_to(std::uint64_t end);
  int take_buffer();
  void give_back(int buffer);

  RaySweep sweep_;
  Planner planner_;
  std::uint64_t taken_ = 0, places_ = 0;
  int workers_ = 0;
  bool spin_long_ = false;  // the machine had a processor free for every worker
  std::atomic<std::uint64_t>* words_;
  alignas(64) std::atomic<std::uint64_t> planned_{0};
  alignas(64) std::atomic<std::uint64_t> claimed_{0};
  alignas(64) std::atomic<bool> stop_{false};
  std::atomic<int> team_{0};  // the workers wanted now
  std::mutex free_lock_;
  std::vector<int> free_;  // the buffers that no batch has
};

// The team of worker threads (drawing_team.cpp): made as the threads set ask and joined
// when the process ends. A worker works on the job from join_team to leave_team, while
// the job wants it, and otherwise sleeps.
int team_workers();  // the workers there are for the threads set: fewer where none can be made
int free_workers();  // those that the processors the rest of the machine leaves free take
void join_team(DrawingJob& job);
void leave_team();  // returns once no worker works on the job any more
void wake_team();   // the job has new batches, or wants more workers

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// For the tests: called before each ray that a thread computes (ray 0 on) and, with ray
// -1, between claiming a batch and marking it computing; none by default.
using ComputePause = void (*)(std::uint64_t batch, int ray);
void pause_computing_with(ComputePause pause);
