#include "program/drawing_job.h"

#include <algorithm>

#include "program/drawing_team.h"
#include "program/drawing_threads.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

// The hand-over's invariants are checked in debug and sanitizer builds.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#include <cstdio>
#include <cstdlib>
#define JOB_CHECK(held)                                                \
  do {                                                                 \
    if (!(held)) {                                                     \
      std::fprintf(stderr, "drawing job: %s does not hold\n", #held); \
      std::abort();                                                    \
    }                                                                  \
  } while (0)
#else
#define JOB_CHECK(held) \
  do {                  \
  } while (0)
#endif

namespace {

// A place's word: the batch number, its buffer and its phase.
enum Phase : std::uint64_t { planned_phase, computing_phase, done_phase };
constexpr int buffer_bits = 12;
std::uint64_t word_of(std::uint64_t n, int buffer, Phase phase) {
  return n << (buffer_bits + 2) | static_cast<std::uint64_t>(buffer) << 2 | phase;
}
[[maybe_unused]] std::uint64_t number_of(std::uint64_t word) { return word >> (buffer_bits + 2); }
int buffer_of(std::uint64_t word) { return static_cast<int>(word >> 2 & ((1u << buffer_bits) - 1)); }
Phase phase_of(std::uint64_t word) { return static_cast<Phase>(word & 3); }

// The ring's places, eight for each thread that computes, and their buffers, one more for
// each worker (the one a late worker still writes into) and one for the program's thread:
// kept from job to job (only the program's thread touches them between jobs) and for the
// process's life, so that workers still in a job when the process ends find them.
struct Ring {
  std::vector<std::unique_ptr<Batch>> owned;
  std::vector<Batch*> buffers;
  std::unique_ptr<std::atomic<std::uint64_t>[]> words;
  std::size_t places = 0;
};
Ring& ring = *new Ring;

void lay_ring(std::size_t places, std::size_t buffers, bool keep_singles) {
  if (places > ring.places) {
    ring.words = std::make_unique<std::atomic<std::uint64_t>[]>(places);
    ring.places = places;
  }
  while (ring.owned.size() < buffers) {
    ring.owned.push_back(std::make_unique<Batch>());
    ring.buffers.push_back(ring.owned.back().get());
  }
  for (std::size_t b = 0; b < buffers && keep_singles; ++b) {
    if (!ring.buffers[b]->singles) ring.buffers[b]->singles = std::make_unique<RaySingles[]>(batch_rays);
  }
}

// How long the program's thread waits for a worker's batch before it computes the batch
// itself: about the time a worker takes for a whole batch.
constexpr int spins_before_taking_over = 1000;

ComputePause compute_pause = nullptr;
// Written by the program's thread, read by the tests' pause in workers.
std::atomic<unsigned long long> batches_plotted{0}, computed_here{0}, taken_over{0};

void count(std::atomic<unsigned long long>& counter) {
  counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

}  // namespace

bool Job::claim(std::uint64_t& n, int& buffer) {
  for (n = claimed.load();;) {
    if (n >= planned.load(std::memory_order_acquire)) return false;
    if (!claimed.compare_exchange_weak(n, n + 1)) continue;
    if (compute_pause) compute_pause(n, -1);
    std::uint64_t w = word(n).load(std::memory_order_acquire);
    buffer = buffer_of(w);
    // Not when the program's thread found the batch late before this claim came: it is
    // its own then, and so is the buffer.
    if (w == word_of(n, buffer, planned_phase) &&
        word(n).compare_exchange_strong(w, computing(n, buffer))) {
      return true;
    }
  }
}

std::uint64_t Job::computing(std::uint64_t n, int buffer) {
  return word_of(n, buffer, computing_phase);
}

bool Job::compute(std::uint64_t n, std::uint64_t from, int into) {
  Batch& batch = *buffers[into];
  const int planned_in = buffer_of(from);
  if (into != planned_in) batch.plan = buffers[planned_in]->plan;
  for (int k = 0; k < batch.plan.ray_count; ++k) {
    if (stop.load(std::memory_order_relaxed)) return false;
    if (compute_pause) compute_pause(n, k);
    if (into == planned_in && word(n).load(std::memory_order_relaxed) != from) return false;
    compute_ray(sweep, batch.plan.rays[k], batch.codes[k],
                sweep.keep_singles ? &batch.singles[k] : nullptr);
  }
  return word(n).compare_exchange_strong(from, word_of(n, into, done_phase));
}

int Job::free_buffer() {
  std::lock_guard lock(free_lock);
  JOB_CHECK(!free.empty());
  const int buffer = free.back();
  free.pop_back();
  return buffer;
}

void Job::give_back(int buffer) {
  std::lock_guard lock(free_lock);
  free.push_back(buffer);
}

DrawingJob::DrawingJob(const RaySweep& sweep, const PlannedRay& first) {
  workers_ = team_workers();
  const std::size_t places = 8 * static_cast<std::size_t>(workers_ + 1);
  const std::size_t buffers = places + static_cast<std::size_t>(workers_) + 1;
  JOB_CHECK(buffers < 1u << buffer_bits);
  lay_ring(places, buffers, sweep.keep_singles);
  job_.sweep = sweep;
  job_.buffers = ring.buffers.data();
  job_.words = ring.words.get();
  job_.places = places;
  for (int b = static_cast<int>(buffers) - 1; b >= 0; --b) job_.free.push_back(b);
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
  for (; n < end && !planner_.ended; ++n) {
    const int buffer = job_.free_buffer();
    plan_batch(job_.sweep, planner_, job_.buffers[buffer]->plan);
    job_.word(n).store(word_of(n, buffer, planned_phase), std::memory_order_release);
  }
  job_.planned.store(n, std::memory_order_release);
}

const Batch& DrawingJob::take(std::uint64_t n) {
  JOB_CHECK(n == taken_ && n < job_.planned.load());
  for (int spins = 0;;) {
    const std::uint64_t w = job_.word(n).load(std::memory_order_acquire);
    JOB_CHECK(number_of(w) == n);
    if (phase_of(w) == done_phase) {
      count(batches_plotted);
      return *job_.buffers[buffer_of(w)];
    }
    std::uint64_t m;
    int buffer;
    if (job_.claim(m, buffer)) {
      // The workers are behind: one more, where there is one.
      job_.compute(m, job_.computing(m, buffer), buffer);
      count(computed_here);
      if (job_.team.load() < workers_) {
        job_.team.fetch_add(1);
        wake_team();
      }
    } else if (++spins < spins_before_taking_over) {
      spin_pause();
    } else if (n < job_.claimed.load()) {
      // The thread that has it is late: it is computed here, and the team has one worker
      // fewer, as it takes more than the processors it gets let it compute. A late worker
      // gives its buffer back itself; a batch claimed and not begun leaves it here.
      buffer = job_.free_buffer();
      if (job_.compute(n, w, buffer)) {
        if (phase_of(w) == planned_phase) job_.give_back(buffer_of(w));
        count(computed_here);
        count(taken_over);
        if (job_.team.load() > 0) job_.team.fetch_sub(1);
      } else {
        job_.give_back(buffer);
      }
      spins = 0;
    }
  }
}

void DrawingJob::release(std::uint64_t n) {
  JOB_CHECK(n == taken_);
  const std::uint64_t w = job_.word(n).load(std::memory_order_relaxed);
  JOB_CHECK(phase_of(w) == done_phase);
  job_.give_back(buffer_of(w));
  taken_ = n + 1;
  if (taken_ % (job_.places / 2) != 0) return;
  plan_up_to(taken_ + job_.places);
  wake_team();
}

void pause_computing_with(ComputePause pause) { compute_pause = pause; }

DrawingCounts drawing_counts() {
  return {batches_plotted.load(), computed_here.load(), taken_over.load()};
}
