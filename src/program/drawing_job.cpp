#include "program/drawing_job.h"

#include <algorithm>
#include <vector>

#include "program/drawing_team.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// The hand-over's invariants are checked in debug and sanitizer builds.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <cstdio>
#include <cstdlib>
#define JOB_CHECK(held)                                                  \
  do {                                                                   \
    if (!(held)) {                                                       \
      std::fprintf(stderr, "drawing job: %s does not hold\n", #held);   \
      std::abort();                                                      \
    }                                                                    \
  } while (0)
#else
#define JOB_CHECK(held) \
  do {                  \
  } while (0)
#endif

namespace {

// The places of the ring, eight batches for each thread that computes them, kept from job
// to job (only the program's thread touches them between jobs) and for the process's life,
// so that workers still in a job when the process ends find them.
std::vector<std::unique_ptr<Batch>>& ring = *new std::vector<std::unique_ptr<Batch>>;

// How long the program's thread looks for its batch before it sleeps: about the time a
// worker takes for a ray.
constexpr int spins_before_sleep = 2000;

void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

std::uint32_t done_value(std::uint64_t n) { return static_cast<std::uint32_t>(n + 1); }

}  // namespace

bool Job::claim(std::uint64_t& n) {
  n = claimed.load();
  do {
    if (n >= planned.load(std::memory_order_acquire)) return false;
  } while (!claimed.compare_exchange_weak(n, n + 1));
  return true;
}

bool Job::compute(std::uint64_t n) {
  Batch& batch = place(n);
  JOB_CHECK(batch.done.load() != done_value(n));
  for (int k = 0; k < batch.plan.ray_count; ++k) {
    if (stop.load(std::memory_order_relaxed)) return false;
    compute_ray(sweep, batch.plan.rays[k], batch.codes[k],
                sweep.keep_singles ? &batch.singles[k] : nullptr);
  }
  batch.done.store(done_value(n), std::memory_order_release);
  tell_done(batch.done);
  return true;
}

DrawingJob::DrawingJob(const RaySweep& sweep, const PlannedRay& first) {
  workers_ = team_workers();
  const std::size_t places = 8 * static_cast<std::size_t>(workers_ + 1);
  while (ring.size() < places) ring.push_back(std::make_unique<Batch>());
  for (std::size_t i = 0; i < places; ++i) {
    ring[i]->done.store(0);
    if (sweep.keep_singles && !ring[i]->singles) {
      ring[i]->singles = std::make_unique<RaySingles[]>(batch_rays);
    }
  }
  job_.sweep = sweep;
  job_.ring = &ring;
  job_.places = places;
  job_.team.store(std::min(free_workers(), workers_));
  planner_.next = first;
  plan_up_to(places);
  join_team(job_);
}

DrawingJob::~DrawingJob() {
  job_.stop.store(true);
  leave_team();
}

void DrawingJob::plan_up_to(std::uint64_t end) {
  std::uint64_t n = job_.planned.load(std::memory_order_relaxed);
  JOB_CHECK(end <= taken_ + job_.places);
  for (; n < end && !planner_.ended; ++n) plan_batch(job_.sweep, planner_, job_.place(n).plan);
  job_.planned.store(n, std::memory_order_release);
}

const Batch& DrawingJob::take(std::uint64_t n) {
  JOB_CHECK(n == taken_ && n < job_.planned.load());
  Batch& batch = job_.place(n);
  for (int spins = 0; batch.done.load(std::memory_order_acquire) != done_value(n);) {
    std::uint64_t m;
    if (job_.claim(m)) {
      job_.compute(m);
      // The workers are behind: one more, where there is one.
      if (job_.team.load() < workers_) {
        job_.team.fetch_add(1);
        wake_team();
      }
    } else if (++spins < spins_before_sleep) {
      spin_pause();
    } else {
      // Every planned batch is taken and a worker still has this one: one worker fewer,
      // since they take more than the processors they get let them compute.
      if (job_.team.load() > 0) job_.team.fetch_sub(1);
      const std::uint32_t seen = batch.done.load();
      if (seen != done_value(n)) sleep_until_done(batch.done, seen);
      spins = 0;
    }
  }
  JOB_CHECK(job_.claimed.load() > n);
  return batch;
}

void DrawingJob::release(std::uint64_t n) {
  JOB_CHECK(n == taken_);
  taken_ = n + 1;
  if (taken_ % (job_.places / 2) != 0) return;
  plan_up_to(taken_ + job_.places);
  wake_team();
}
