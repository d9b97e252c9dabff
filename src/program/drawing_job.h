#pragma once
// A job of the drawing: the rays of a sweep from one ray on, in batches that the program's
// thread and the team's workers compute and that the program's thread plots in order,
// until the sweep ends, or a key, an error stop or the face ends the job. Nothing computed
// reaches the screen or the state but through the program's thread's plot.
//
// The hand-over, for the batch numbers n of a job (place n % ring places of the ring):
//   taken <= claimed <= planned <= taken + ring
// taken: the next batch to plot; claimed: the next to compute (an atomic counter that
// every thread claims from); planned: the batches below it are planned. A batch's plan is
// written by the program's thread alone before planned passes it, its codes by the thread
// that claimed it before its `done` says so; the program's thread reads them after that,
// and plans a later batch into the place once it has plotted them. The ring is planned a
// half at a time, so that a sleeping worker is woken once a half ring, not once a batch.
// A worker touches a job only while the team counts it in it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "program/ray_batches.h"

struct Batch {
  BatchPlan plan;
  std::atomic<std::uint32_t> done{0};  // (n + 1) mod 2^32 once the codes of batch n are in
  PlotCode codes[batch_rays][ray_lanes];
  std::unique_ptr<RaySingles[]> singles;  // batch_rays of them, for a plot observer
};

// What the threads of a job share.
struct Job {
  RaySweep sweep;
  const std::vector<std::unique_ptr<Batch>>* ring = nullptr;
  std::uint64_t places = 0;
  alignas(64) std::atomic<std::uint64_t> planned{0};
  alignas(64) std::atomic<std::uint64_t> claimed{0};
  alignas(64) std::atomic<bool> stop{false};
  std::atomic<int> team{0};  // the workers wanted in it now

  Batch& place(std::uint64_t n) const { return *(*ring)[n % places]; }
  bool claimable() const { return claimed.load() < planned.load(); }
  // Takes the next batch to compute; false when every planned one is taken.
  bool claim(std::uint64_t& n);
  // Computes a claimed batch; false when the job was stopped first.
  bool compute(std::uint64_t n);
};

// The program's thread's side of a job; the team works in it from its start to its end.
class DrawingJob {
 public:
  DrawingJob(const RaySweep& sweep, const PlannedRay& first);
  ~DrawingJob();
  DrawingJob(const DrawingJob&) = delete;
  DrawingJob& operator=(const DrawingJob&) = delete;
  // Batch n once it is computed, n being taken: while it is not, the program's thread
  // computes batches itself, or waits for the worker that has it.
  const Batch& take(std::uint64_t n);
  // Batch n is plotted: its place may take a later batch.
  void release(std::uint64_t n);

 private:
  void plan_up_to(std::uint64_t end);
  Job job_;
  Planner planner_;
  std::uint64_t taken_ = 0;
  int workers_ = 0;
};
