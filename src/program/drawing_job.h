#pragma once
// A job of the drawing: the rays of a sweep from one ray on, in batches that the program's
// thread and the team's workers compute and that the program's thread plots in order,
// until the sweep ends, or a key, an error stop or the face ends the job. Nothing computed
// reaches the screen or the state but through the program's thread's plot.
//
// The hand-over. Batch n of a job has place n % places in the ring, whose word says what
// the batch is: planned into a buffer, computing into it, or done in a buffer; and
//   taken <= claimed <= planned <= taken + places
// taken: the next batch to plot; claimed: the next to compute, taken from an atomic
// counter by every thread alike; planned: the batches below it are planned. The program's
// thread alone plans (a free buffer's plan, then the place's word) and plots (the done
// buffer's codes), and frees a buffer once it has plotted it. A worker writes only into
// the buffer of a batch it claimed, and publishes it by changing the word from computing
// to done. Where a thread is late with the batch that the program's thread needs next (the
// system has put it aside), the program's thread computes that batch into a buffer of its
// own and publishes that one instead: the late worker's change of the word then fails, and
// it gives its buffer back itself (a worker that had claimed the batch and not yet marked
// it computing finds it taken, and the program's thread gives that buffer back). The ring is planned a half at a time, so that a sleeping
// worker is woken once a half ring, not once a batch. A worker touches a job only while
// the team counts it in it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "program/ray_batches.h"

struct Batch {
  BatchPlan plan;
  PlotCode codes[batch_rays][ray_lanes];
  std::unique_ptr<RaySingles[]> singles;  // batch_rays of them, for a plot observer
};

// What the threads of a job share.
struct Job {
  RaySweep sweep;
  Batch* const* buffers = nullptr;
  std::atomic<std::uint64_t>* words = nullptr;  // the places' words
  std::uint64_t places = 0;
  alignas(64) std::atomic<std::uint64_t> planned{0};
  alignas(64) std::atomic<std::uint64_t> claimed{0};
  alignas(64) std::atomic<bool> stop{false};
  std::atomic<int> team{0};  // the workers wanted in it now
  std::mutex free_lock;
  std::vector<int> free;  // the buffers no batch has

  std::atomic<std::uint64_t>& word(std::uint64_t n) const { return words[n % places]; }
  bool claimable() const { return claimed.load() < planned.load(); }
  // Takes the next batch to compute, and its buffer; false when every planned one is taken.
  bool claim(std::uint64_t& n, int& buffer);
  static std::uint64_t computing(std::uint64_t n, int buffer);  // the word of a claimed batch
  // Computes batch n, whose word is `from`, into buffer `into` and publishes it; false
  // when the job stopped first or another thread published it.
  bool compute(std::uint64_t n, std::uint64_t from, int into);
  int free_buffer();
  void give_back(int buffer);
};

// The program's thread's side of a job; the team works in it from its start to its end.
class DrawingJob {
 public:
  DrawingJob(const RaySweep& sweep, const PlannedRay& first);
  ~DrawingJob();
  DrawingJob(const DrawingJob&) = delete;
  DrawingJob& operator=(const DrawingJob&) = delete;
  // Batch n once it is computed, n being taken: while it is not, the program's thread
  // computes batches itself, the very one where its worker is late.
  const Batch& take(std::uint64_t n);
  // Batch n is plotted: its place takes a later batch.
  void release(std::uint64_t n);

 private:
  void plan_up_to(std::uint64_t end);
  Job job_;
  Planner planner_;
  std::uint64_t taken_ = 0;
  int workers_ = 0;
};

// For the tests: called before each ray that a thread computes (ray 0 on) and, with ray
// -1, between claiming a batch and marking it computing; none by default.
using ComputePause = void (*)(std::uint64_t batch, int ray);
void pause_computing_with(ComputePause pause);
