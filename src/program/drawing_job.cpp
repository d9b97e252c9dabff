#include "program/drawing_job.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "program/drawing_threads.h"

// The hand-over's invariants, checked in debug and sanitizer builds.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define JOB_CHECK(held) \
  ((held) ? void(0) : (std::fprintf(stderr, "drawing job: %s fails\n", #held), std::abort()))
#else
#define JOB_CHECK(held) void(0)
#endif

namespace {

// A place's word: the batch number, its buffer (below 2^12) and its phase.
enum Phase : std::uint64_t { planned, computing, done };
std::uint64_t word_of(std::uint64_t n, int buffer, Phase phase) {
  return n << 14 | static_cast<std::uint64_t>(buffer) << 2 | phase;
}
int buffer_of(std::uint64_t word) { return static_cast<int>(word >> 2 & 0xFFF); }
Phase phase_of(std::uint64_t word) { return static_cast<Phase>(word & 3); }

// Eight places for each thread that computes, and as many buffers and one more for each
// worker (the one a late worker still writes into) and for the program's thread. Kept from
// job to job and for the process's life, so that a worker still in a job when the process
// ends finds them.
constexpr std::size_t most_places = 8 * max_drawing_threads;
std::atomic<std::uint64_t>* const words = new std::atomic<std::uint64_t>[most_places];
std::vector<std::unique_ptr<Batch>>& buffers = *new std::vector<std::unique_ptr<Batch>>;

ComputePause compute_pause = nullptr;
// Written by the program's thread; read by the tests' pauses in workers too.
std::atomic<unsigned long long> batches_plotted, computed_here, taken_over;
void count(std::atomic<unsigned long long>& counter) { counter.fetch_add(1, std::memory_order_relaxed); }

// How long the program's thread looks for a worker's batch before it computes the batch
// itself: about the time a worker takes for the whole batch (a pause is 20 to 40 ns).
constexpr int spins_before_taking_over = 1000;

}  // namespace

DrawingJob::DrawingJob(const RaySweep& sweep, const PlannedRay& first)
    : sweep_(sweep), workers_(team_workers()), words_(words) {
  places_ = 8 * static_cast<std::uint64_t>(workers_ + 1);
  const int buffer_count = static_cast<int>(places_) + workers_ + 1;
  while (static_cast<int>(buffers.size()) < buffer_count) buffers.push_back(std::make_unique<Batch>());
  for (int b = buffer_count - 1; b >= 0; --b) {
    if (sweep.keep_singles && !buffers[b]->singles) buffers[b]->singles = std::make_unique<RaySingles[]>(batch_rays);
    free_.push_back(b);
  }
  const int free = free_workers();
  team_.store(std::min(free, workers_));
  spin_long_ = free >= workers_;
  planner_.next = first;
  plan_up_to(places_);
  join_team(*this);
}

DrawingJob::~DrawingJob() {
  stop_.store(true);
  leave_team();
}

bool DrawingJob::wants(int index) const {
  return !stop_.load() && index < team_.load() && claimed_.load() < planned_.load();
}

void DrawingJob::work(int index) {
  std::uint64_t n, word;
  while (index < team_.load() && claim(n, word)) {
    if (!compute(n, word, buffer_of(word))) give_back(buffer_of(word));
  }
}

bool DrawingJob::claim(std::uint64_t& n, std::uint64_t& word) {
  for (n = claimed_.load();;) {
    if (n >= planned_.load(std::memory_order_acquire)) return false;
    if (!claimed_.compare_exchange_weak(n, n + 1)) continue;
    if (compute_pause) compute_pause(n, -1);
    // Not where the program's thread took the batch over before the claim came: its own.
    std::uint64_t w = words_[n % places_].load(std::memory_order_acquire);
    word = word_of(n, buffer_of(w), computing);
    if (w == word_of(n, buffer_of(w), planned) && words_[n % places_].compare_exchange_strong(w, word)) {
      return true;
    }
  }
}

bool DrawingJob::compute(std::uint64_t n, std::uint64_t from, int into) {
  Batch& batch = *buffers[into];
  std::atomic<std::uint64_t>& word = words_[n % places_];
  if (into != buffer_of(from)) batch.plan = buffers[buffer_of(from)]->plan;
  for (int k = 0; k < batch.plan.ray_count; ++k) {
    if (compute_pause) compute_pause(n, k);
    if (stop_.load(std::memory_order_relaxed) || word.load(std::memory_order_relaxed) != from) return false;
    compute_ray(sweep_, batch.plan.rays[k], batch.codes[k], sweep_.keep_singles ? &batch.singles[k] : nullptr);
  }
  return word.compare_exchange_strong(from, word_of(n, into, done));
}

int DrawingJob::take_buffer() {
  std::lock_guard lock(free_lock_);
  JOB_CHECK(!free_.empty());
  const int buffer = free_.back();
  free_.pop_back();
  return buffer;
}

void DrawingJob::give_back(int buffer) {
  std::lock_guard lock(free_lock_);
  free_.push_back(buffer);
}

void DrawingJob::plan_up_to(std::uint64_t end) {
  std::uint64_t n = planned_.load();
  JOB_CHECK(end <= taken_ + places_);
  for (; n < end && !planner_.ended; ++n) {
    const int buffer = take_buffer();
    plan_batch(sweep_, planner_, buffers[buffer]->plan);
    words_[n % places_].store(word_of(n, buffer, planned), std::memory_order_release);
  }
  planned_.store(n, std::memory_order_release);
}

const Batch& DrawingJob::take(std::uint64_t n) {
  JOB_CHECK(n == taken_ && n < planned_.load());
  for (int spins = 0;;) {
    const std::uint64_t w = words_[n % places_].load(std::memory_order_acquire);
    JOB_CHECK(w >> 14 == n);
    if (phase_of(w) == done) return count(batches_plotted), *buffers[buffer_of(w)];
    std::uint64_t m, word;
    if (claim(m, word)) {
      // The workers are behind: one more, where there is one.
      compute(m, word, buffer_of(word));
      count(computed_here);
      if (team_.load() < workers_) team_.fetch_add(1), wake_team();
    } else if (++spins < spins_before_taking_over) {
      spin_pause();
    } else if (n < claimed_.load()) {
      // The thread that has it is late: computed here, and one worker fewer, since the
      // team takes more than the processors it gets let it compute. A claim not marked
      // computing yet leaves its buffer here.
      const int buffer = take_buffer();
      if (compute(n, w, buffer)) {
        if (phase_of(w) == planned) give_back(buffer_of(w));
        count(computed_here), count(taken_over);
        if (team_.load() > 0) team_.fetch_sub(1);
      } else {
        give_back(buffer);
      }
      spins = 0;
    }
  }
}

void DrawingJob::release(std::uint64_t n) {
  JOB_CHECK(n == taken_ && phase_of(words_[n % places_].load()) == done);
  give_back(buffer_of(words_[n % places_].load()));
  taken_ = n + 1;
  if (taken_ % (places_ / 2) != 0) return;
  plan_up_to(taken_ + places_);
  wake_team();
}

void pause_computing_with(ComputePause pause) { compute_pause = pause; }

DrawingCounts drawing_counts() { return {batches_plotted.load(), computed_here.load(), taken_over.load()}; }
