// The ring of slots and its workers. A worker claims the next slot under the planner's
// lock (which plans its rays: angles, first radii, the colour source before each), waits
// for its place in the ring to be free, computes its rays and hands it over. The program's
// thread takes the slots in order; while the one it needs is not in, it fills slots
// itself, and a slot that a worker claimed and has not finished in time (a worker the
// system has put aside) it computes itself: in the slot's place where the worker has not
// begun it (the worker then leaves it), else into a buffer of its own, which takes the
// place of the worker's in the ring.
#include "program/ray_ring.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "program/ray_plan.h"
#include "screen/services.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// The ring holds eight slots a worker: when it is full, the workers sleep until half of
// it is free again, which leaves each of them four slots to fill while the program's
// thread takes the other half.
constexpr int slots_a_worker = 8;

struct alignas(64) Slot {
  std::atomic<std::uint64_t> filled{0};  // the slot's number + 1 once its rays are in
  std::uint32_t codes[slot_rays][ray_points];
};

// The next ray to plan, and the number of the next slot.
struct Planner {
  PlannedRay next;
  bool ended = false;
  float end_angle = 0;
  std::uint64_t next_slot = 0;
};

// Where a thread waits for another: spinning a while, then asleep until rung.
struct alignas(64) Bell {
  std::mutex mutex;
  std::condition_variable rung;
  std::atomic<int> sleepers{0};
};

inline void spin_pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// `ready` reads the other thread's atomics in sequential order, and ring stores before it
// looks for sleepers: either the ringer sees the sleeper, or the sleeper sees what was
// stored.
template <class Ready>
void wait_until(Bell& bell, int spins, Ready ready) {
  for (int i = 0; i < spins; ++i) {
    if (ready()) return;
    spin_pause();
  }
  std::unique_lock lock(bell.mutex);
  bell.sleepers.fetch_add(1);
  bell.rung.wait(lock, ready);
  bell.sleepers.fetch_sub(1);
}

void ring(Bell& bell) {
  if (bell.sleepers.load() == 0) return;
  std::lock_guard lock(bell.mutex);
  bell.rung.notify_all();
}

void ring_always(Bell& bell) {
  std::lock_guard lock(bell.mutex);
  bell.rung.notify_all();
}

// A buffer that a late worker may still write into, and the slot it computes.
struct LateSlot {
  Slot* buffer;
  std::uint64_t number;
};

// The workers and the ring. Each counter that one thread writes often and another reads
// has a cache line of its own.
struct Pool {
  std::mutex control;  // the job: its sweep, its start and its end
  std::condition_variable job_started, workers_idle;
  unsigned generation = 0;
  bool cancelled = true;
  int wanted = 0;   // the workers of this job
  int busy = 0;     // the workers in it now
  int threads_made = 0;
  RaySweep sweep;
  int ring_size = 0;
  std::vector<std::unique_ptr<Slot>> buffers;
  // The program's thread's alone: buffers out of the ring, free or still written by a
  // late worker.
  std::vector<Slot*> spares;
  std::vector<LateSlot> late;

  alignas(64) std::atomic<bool> stop{true};
  alignas(64) std::mutex planning;  // the planner, the plans and the ring's buffers
  Planner planner;
  std::vector<Slot*> ring;              // slot n's buffer at n % ring_size
  std::vector<std::uint64_t> started;   // n + 1 there once slot n's computing has begun
  std::vector<SlotPlan> plans;          // slot n's plan at n % (2 * ring_size)
  alignas(64) std::atomic<std::uint64_t> taken{0};  // the slots before it are free
  Bell filled_bell, freed_bell;
};

// Never destroyed: its threads wait in it until the process ends.
Pool& pool() {
  static Pool* const p = new Pool;
  return *p;
}

int points_from(float first_radius) {
  return first_radius > ray_points ? 0 : ray_points + 1 - static_cast<int>(first_radius);
}

// The rays of the next slot, taken from the planner in the sweep's order.
void plan_rays(Planner& planner, const RaySweep& sweep, SlotPlan& plan) {
  int count = 0;
  while (count < slot_rays && !planner.ended) {
    PlannedRay& ray = plan.rays[count++];
    ray = planner.next;
    ray.points = points_from(ray.first_radius);
    PlannedRay& next = planner.next;
    next.start = colour_after(ray.start, sweep.random_colors, ray.points, sweep.rule);
    next.first_radius = 1;
    next.angle = next.angle + sweep.step;
    if (sweep.rule == FloorRule::finite && !angle_in_sweep(next.angle, sweep.limit, sweep.step)) {
      planner.ended = true;
      planner.end_angle = next.angle;
    }
  }
  plan.ray_count = count;
  plan.last = planner.ended;
  plan.end_angle = planner.end_angle;
}

std::uint32_t point_code(float x, float y, float color, const Viewport& viewport) {
  int index = 0, c = 0;
  switch (plot_case(x, y, color, viewport, index, c)) {
    case PlotCase::plotted: return static_cast<std::uint32_t>(index) | (c << colour_shift);
    case PlotCase::clipped: return clipped_code;
    case PlotCase::checked: break;
  }
  return checked_code;
}

// The points of one ray, as the sweep takes them: a batch of radii at a time, each point
// coloured by choose_colour and the floor rule.
void compute_ray(const RaySweep& sweep, const PlannedRay& ray, std::uint32_t* codes) {
  const numeric::RayAim aim = aim_ray(ray.angle);
  PointColour colour = ray.start;
  numeric::PointBatch batch;
  float radii[numeric::batch_points];
  const float first = ray.first_radius;
  for (int done = 0; done < ray.points;) {
    const int n = std::min(numeric::batch_points, ray.points - done);
    for (int j = 0; j < n; ++j) radii[j] = first + static_cast<float>(done + j);  // exact
    numeric::compute_points(sweep.figure, aim, radii, n, batch);
    for (int j = 0; j < n; ++j) {
      choose_colour(sweep.random_colors, colour);
      apply_floor_rule(sweep.rule, colour);
      codes[done + j] = point_code(batch.point_x[j], batch.point_y[j], colour.color, sweep.viewport);
    }
    done += n;
  }
}

// The pauses before a wait sleeps. The program's thread spins long: waking it costs the
// worker a system call a slot. A worker finds the ring full when the program's thread is
// the slower, and then sleeps at once: the program's thread rings at every half ring, and
// whenever it waits itself (a worker asleep may hold the slot it waits for).
constexpr int ordered_spins = 50000, worker_spins = 100;
// How long the program's thread waits for a worker's slot before it computes the slot
// itself: about the time a worker takes for one.
constexpr std::chrono::microseconds late_after(40);

// A claimed slot: its number, its plan (a copy: a worker put aside for long may still
// compute a slot whose place in the plans' ring has gone to a later one) and its buffer.
struct Claim {
  std::uint64_t number = 0;
  SlotPlan plan;
  Slot* buffer = nullptr;
};

// Called with the planner's lock held, for a slot whose place is free: its computing
// begins into the buffer at its place; false when it has begun already, or when the
// program's thread has computed it (and perhaps taken it, and the place has gone to a
// later slot) while the worker that claimed it was put aside.
bool begin_slot(Pool& p, Claim& claim) {
  const std::size_t place = claim.number % static_cast<std::uint64_t>(p.ring_size);
  if (p.started[place] >= claim.number + 1) return false;
  p.started[place] = claim.number + 1;
  claim.buffer = p.ring[place];
  return true;
}

// Takes the next slot's number and plans its rays; false at the sweep's end or the job's.
// Where `only_free` (the program's thread), only a slot whose place in the ring is free,
// which it begins at once.
bool claim_slot(Pool& p, bool only_free, Claim& claim) {
  std::lock_guard lock(p.planning);
  if (p.planner.ended || p.stop.load(std::memory_order_relaxed)) return false;
  const std::uint64_t ring_size = static_cast<std::uint64_t>(p.ring_size);
  if (only_free && p.planner.next_slot >= p.taken.load() + ring_size) return false;
  claim.number = p.planner.next_slot++;
  SlotPlan& plan = p.plans[claim.number % (2 * ring_size)];
  plan_rays(p.planner, p.sweep, plan);
  claim.plan = plan;
  return !only_free || begin_slot(p, claim);
}

// Computes the rays of a claimed slot into its buffer and hands it over; false when the
// job ends first.
bool fill_slot(Pool& p, const Claim& claim) {
  for (int k = 0; k < claim.plan.ray_count; ++k) {
    if (p.stop.load(std::memory_order_relaxed)) return false;
    compute_ray(p.sweep, claim.plan.rays[k], claim.buffer->codes[k]);
  }
  claim.buffer->filled.store(claim.number + 1);
  return true;
}

// A worker's part of a job: slot after slot until the sweep's end or the job's. Each
// worker holds at most one claim beyond the ring, so that the plans' ring of twice its
// size keeps every plan until its slot has been taken.
void fill_slots(Pool& p) {
  Claim claim;
  while (claim_slot(p, false, claim)) {
    const std::uint64_t ring_size = static_cast<std::uint64_t>(p.ring_size);
    wait_until(p.freed_bell, worker_spins,
               [&] { return p.stop.load() || claim.number < p.taken.load() + ring_size; });
    if (p.stop.load()) return;
    {
      std::lock_guard lock(p.planning);
      if (!begin_slot(p, claim)) continue;  // the program's thread computes it
    }
    if (!fill_slot(p, claim)) return;
    ring(p.filled_bell);
  }
}

void worker(Pool& p, int index) {
  unsigned seen = 0;
  for (;;) {
    {
      std::unique_lock lock(p.control);
      p.job_started.wait(lock, [&] { return p.generation != seen; });
      seen = p.generation;
      if (p.cancelled || index >= p.wanted) continue;
      ++p.busy;
    }
    fill_slots(p);
    std::lock_guard lock(p.control);
    if (--p.busy == 0) p.workers_idle.notify_all();
  }
}

// Called with the control lock held. The workers take no signal: those are the program's
// thread's, as they were before there were workers. Where the system makes no more
// threads (a limit on processes or on address space), the job has the ones made.
int make_workers(Pool& p, int workers) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    for (; p.threads_made < workers; ++p.threads_made) {
      std::thread(worker, std::ref(p), p.threads_made).detach();
    }
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return std::min(workers, p.threads_made);
}

Slot* new_buffer(Pool& p) {
  p.buffers.push_back(std::make_unique<Slot>());
  return p.buffers.back().get();
}

// With no worker at work: a ring of `ring_size` buffers, the others spare.
void lay_ring(Pool& p, int ring_size) {
  for (const LateSlot& late : p.late) p.spares.push_back(late.buffer);
  p.late.clear();
  if (ring_size > p.ring_size) {
    for (Slot* buffer : p.ring) p.spares.push_back(buffer);
    p.ring.clear();
    for (int i = 0; i < ring_size; ++i) p.ring.push_back(new_buffer(p));
    p.started.assign(static_cast<std::size_t>(ring_size), 0);
    p.plans.assign(static_cast<std::size_t>(2 * ring_size), SlotPlan{});
    p.ring_size = ring_size;
  }
}

// A buffer for a slot that the program's thread computes itself: a spare, one that a late
// worker has finished with, or a new one while the late ones are fewer than the workers.
Slot* spare_buffer(Pool& p) {
  for (std::size_t i = 0; i < p.late.size(); ++i) {
    if (p.late[i].buffer->filled.load() == p.late[i].number + 1) {
      p.spares.push_back(p.late[i].buffer);
      p.late.erase(p.late.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (!p.spares.empty()) {
    Slot* buffer = p.spares.back();
    p.spares.pop_back();
    return buffer;
  }
  if (p.late.size() < static_cast<std::size_t>(p.wanted)) return new_buffer(p);
  return nullptr;
}

// The slot a worker claimed and has not finished, computed by the program's thread: in
// its place, where the worker has not begun it (and then never will), else into a buffer
// of its own, which takes the worker's place in the ring; false without a spare buffer.
bool compute_late_slot(Pool& p, std::uint64_t number) {
  const std::uint64_t ring_size = static_cast<std::uint64_t>(p.ring_size);
  Claim claim;
  claim.number = number;
  {
    std::lock_guard lock(p.planning);
    if (number >= p.planner.next_slot) return false;
    claim.plan = p.plans[number % (2 * ring_size)];
    if (!begin_slot(p, claim)) {
      Slot*& place = p.ring[number % ring_size];
      if (place->filled.load() == number + 1) return true;
      Slot* buffer = spare_buffer(p);
      if (!buffer) return false;
      p.late.push_back({place, number});
      place = buffer;
      claim.buffer = buffer;
    }
  }
  return fill_slot(p, claim);
}

bool slot_in(const Pool& p, std::uint64_t number) {
  return p.ring[number % static_cast<std::uint64_t>(p.ring_size)]->filled.load() == number + 1;
}

}  // namespace

std::uint64_t start_rays(int workers, const RaySweep& sweep, const PlannedRay& first) {
  Pool& p = pool();
  std::lock_guard lock(p.control);
  workers = make_workers(p, workers);
  // Without a worker the program's thread fills the slots itself.
  lay_ring(p, slots_a_worker * std::max(workers, 1));
  p.sweep = sweep;
  std::uint64_t first_slot;
  {
    std::lock_guard plan(p.planning);
    // Numbers go on from the last job's, so that no slot it filled is taken for this one's.
    first_slot = p.planner.next_slot;
    p.planner = Planner{first, false, 0, first_slot};
    p.taken.store(first_slot);
  }
  p.stop.store(false);
  p.cancelled = false;
  p.wanted = workers;
  ++p.generation;
  p.job_started.notify_all();
  return first_slot;
}

void stop_rays() {
  Pool& p = pool();
  p.stop.store(true);
  ring_always(p.freed_bell);
  std::unique_lock lock(p.control);
  p.cancelled = true;
  p.workers_idle.wait(lock, [&] { return p.busy == 0; });
}

TakenSlot take_slot(std::uint64_t number) {
  Pool& p = pool();
  if (!slot_in(p, number)) {
    ring(p.freed_bell);
    // While the workers are the slower, the program's thread fills slots too, then waits
    // a while for the worker that has the slot, then computes the slot itself.
    Claim ahead;
    while (!slot_in(p, number) && claim_slot(p, true, ahead)) fill_slot(p, ahead);
    const auto late = std::chrono::steady_clock::now() + late_after;
    for (int i = 0; !slot_in(p, number); ++i) {
      spin_pause();
      if (i % 64 == 0 && std::chrono::steady_clock::now() > late) break;
    }
    if (!slot_in(p, number) && !compute_late_slot(p, number)) {
      wait_until(p.filled_bell, ordered_spins, [&] { return slot_in(p, number); });
    }
  }
  const std::uint64_t ring_size = static_cast<std::uint64_t>(p.ring_size);
  return {&p.plans[number % (2 * ring_size)], p.ring[number % ring_size]->codes};
}

void release_slot(std::uint64_t number) {
  Pool& p = pool();
  p.taken.store(number + 1);
  if ((number + 1) % static_cast<std::uint64_t>(p.ring_size / 2) == 0) ring(p.freed_bell);
}

const SlotPlan& plan_of(std::uint64_t number) {
  const Pool& p = pool();
  return p.plans[number % (2 * static_cast<std::uint64_t>(p.ring_size))];
}
