// The rays drawn ahead: worker threads take the sweep's rays in turn, a slot of several
// rays at a time, and compute each point's pixel and colour into a ring of slots; the
// program's thread takes the slots in order, stores the pixels, counts the polls down and
// works the state out only where the face is called (or a point needs the checked plot),
// recomputing that one point as the sweep would have. A key drops the whole ring.
#include "program/drawing_threads.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "program/layout.h"
#include "program/ray_plan.h"
#include "program/renderer.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/services.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

int threads_set = 1;

// Eight rays a slot, 7.6 KB of codes: handing a slot over costs a fraction of a
// nanosecond a point. The ring holds eight slots a worker: when it is full, the workers
// sleep until half of it is free again, which leaves each of them four slots to fill
// while the program's thread takes the other half.
constexpr int slot_rays = 8;
constexpr int slots_a_worker = 8;

// A point as the program's thread takes it: a plotted point's pixel index (bits 0 to 18)
// and colour (from bit 19), or one of the two codes for a point that is not stored.
constexpr int colour_shift = 19;
static_assert(graphics_width * graphics_height <= 1 << colour_shift);
constexpr std::uint32_t index_mask = (1u << colour_shift) - 1;
constexpr std::uint32_t clipped_code = 1u << 30;  // outside the viewport
constexpr std::uint32_t checked_code = 1u << 31;  // plot_point's checked path

// A ray of the sweep, as planned: its angle, its first radius (a finite sweep goes on in
// the middle of a ray after a continue), its points and the colour source before them.
struct PlannedRay {
  float angle = 0;
  float first_radius = 1;
  int points = 0;
  PointColour start;
};

// The rays of a slot.
struct SlotPlan {
  PlannedRay rays[slot_rays];
  int ray_count = 0;
  bool last = false;    // the finite sweep ends after these rays,
  float end_angle = 0;  // at this angle
};

struct alignas(64) Slot {
  std::atomic<std::uint64_t> filled{0};  // the slot's number + 1 once its rays are in
  SlotPlan plan;
  std::uint32_t codes[slot_rays][ray_points];
};

// What the workers read of a sweep, set before they start on it.
struct Sweep {
  FloorRule rule = FloorRule::finite;
  numeric::PointFigure figure;
  float step = 0;
  float limit = 0;
  float random_colors = 0;
  Viewport viewport;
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

// The workers and the ring. Each counter that one thread writes often and another reads
// has a cache line of its own.
struct Pool {
  std::mutex control;  // the job: its sweep, its start and its end
  std::condition_variable job_started, workers_idle;
  unsigned generation = 0;
  bool cancelled = true;
  int wanted = 0;   // the workers of this job
  int busy = 0;     // the workers in it now
  int started = 0;  // the threads made so far
  Sweep sweep;
  int ring_size = 0;
  std::unique_ptr<Slot[]> slots;

  alignas(64) std::atomic<bool> stop{true};
  alignas(64) std::mutex planning;
  Planner planner;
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
void plan_rays(Planner& planner, const Sweep& sweep, SlotPlan& plan) {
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
void compute_ray(const Sweep& sweep, const PlannedRay& ray, std::uint32_t* codes) {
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

// Takes the next slot's number and plans its rays; false at the sweep's end or the job's,
// and, where `only_free`, when the slot is not free yet.
bool claim_slot(Pool& p, bool only_free, std::uint64_t& number, SlotPlan& plan) {
  std::lock_guard lock(p.planning);
  if (p.planner.ended || p.stop.load(std::memory_order_relaxed)) return false;
  if (only_free && p.planner.next_slot >= p.taken.load() + p.ring_size) return false;
  number = p.planner.next_slot++;
  plan_rays(p.planner, p.sweep, plan);
  return true;
}

// Computes the rays of a claimed slot that is free, and hands it over; false when the
// job ends first.
bool fill_slot(Pool& p, std::uint64_t number, const SlotPlan& plan) {
  Slot& slot = p.slots[number % p.ring_size];
  slot.plan = plan;
  for (int k = 0; k < plan.ray_count; ++k) {
    if (p.stop.load(std::memory_order_relaxed)) return false;
    compute_ray(p.sweep, plan.rays[k], slot.codes[k]);
  }
  slot.filled.store(number + 1);
  return true;
}

// A worker's part of a job: slot after slot until the sweep's end or the job's.
void fill_slots(Pool& p) {
  std::uint64_t number;
  SlotPlan plan;
  while (claim_slot(p, false, number, plan)) {
    const std::uint64_t ring_size = static_cast<std::uint64_t>(p.ring_size);
    wait_until(p.freed_bell, worker_spins,
               [&] { return p.stop.load() || number < p.taken.load() + ring_size; });
    if (p.stop.load() || !fill_slot(p, number, plan)) return;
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
// thread's, as they were before there were workers.
void make_workers(Pool& p, int workers) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  for (; p.started < workers; ++p.started) std::thread(worker, std::ref(p), p.started).detach();
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// A job: from its start until its end the workers fill the ring from the planner's first
// ray on; its end (a key, the sweep's end, an exception through the sweep) waits until no
// worker is in it any more.
struct Job {
  Pool& p;
  std::uint64_t first_slot;

  Job(Pool& pool, const Sweep& sweep, const PlannedRay& first) : p(pool) {
    const int workers = threads_set - 1;
    std::lock_guard lock(p.control);
    make_workers(p, workers);
    if (p.ring_size < slots_a_worker * workers) {
      p.ring_size = slots_a_worker * workers;
      p.slots = std::make_unique<Slot[]>(static_cast<std::size_t>(p.ring_size));
    }
    p.sweep = sweep;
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
  }

  ~Job() {
    p.stop.store(true);
    ring_always(p.freed_bell);
    std::unique_lock lock(p.control);
    p.cancelled = true;
    p.workers_idle.wait(lock, [&] { return p.busy == 0; });
  }

  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
};

// The state as the sweep leaves it when it plots point i of ray k of a slot: the point
// computed again, the colour source jumped ahead to it from the ray's start, and last_key
// what the poll before it gave (the empty text but at the job's first point).
void work_out_state(ProgramState& state, const Job& job, std::uint64_t slot, int k, int i) {
  const Pool& p = job.p;
  const PlannedRay& ray = p.slots[slot % p.ring_size].plan.rays[k];
  state.angle = ray.angle;
  state.radius = ray.first_radius + static_cast<float>(i);
  compute_point(state, aim_ray(ray.angle));
  PointColour colour = colour_after(ray.start, state.random_colors, i, p.sweep.rule);
  choose_colour(state.random_colors, colour);
  apply_floor_rule(p.sweep.rule, colour);
  state.point_color = colour.color;
  state.point_count = colour.count;
  random_seed = colour.seed;
  if (slot != job.first_slot || k != 0 || i != 0) state.last_key = ShortText();
}

enum class Taken { key, ended };

// The program's thread: the slots in order, a plot and a poll after every point.
Taken take_in_order(ProgramState& state, const Job& job) {
  Pool& p = job.p;
  const std::uint64_t ring_size = static_cast<std::uint64_t>(p.ring_size);
  for (std::uint64_t number = job.first_slot;; ++number) {
    Slot& slot = p.slots[number % ring_size];
    if (slot.filled.load() != number + 1) {
      ring(p.freed_bell);
      // While the workers are the slower, the program's thread fills slots too.
      std::uint64_t ahead;
      SlotPlan plan;
      while (slot.filled.load() != number + 1 && claim_slot(p, true, ahead, plan)) {
        fill_slot(p, ahead, plan);
      }
      wait_until(p.filled_bell, ordered_spins, [&] { return slot.filled.load() == number + 1; });
    }
    const SlotPlan& plan = slot.plan;
    for (int k = 0; k < plan.ray_count; ++k) {
      const std::uint32_t* codes = slot.codes[k];
      for (int i = 0, points = plan.rays[k].points; i < points; ++i) {
        const std::uint32_t code = codes[i];
        if (code < clipped_code) {
          screen.pixels[code & index_mask] = static_cast<std::uint8_t>(code >> colour_shift);
          ++screen.writes;
        } else if (code == checked_code) {
          work_out_state(state, job, number, k, i);
          plot_point(state.point_x, state.point_y, state.point_color);
        }
        if (--polls_left > 0) continue;
        work_out_state(state, job, number, k, i);
        state.last_key = poll_face();
        if (!state.last_key.empty()) return Taken::key;
      }
    }
    if (plan.last) {
      // The state after the sweep's last ray: its last point polled, the angle past the
      // limit. Only the job's first ray can have no points, and then the job has none.
      const int k = plan.ray_count - 1, points = plan.rays[k].points;
      if (points > 0) {
        work_out_state(state, job, number, k, points - 1);
        state.last_key = ShortText();
      }
      state.radius = ray_points + 1;
      state.angle = plan.end_angle;
      return Taken::ended;
    }
    p.taken.store(number + 1);
    if ((number + 1) % (ring_size / 2) == 0) ring(p.freed_bell);
  }
}

Sweep sweep_of(const ProgramState& state, bool endless) {
  Sweep sweep;
  sweep.rule = endless ? FloorRule::endless : FloorRule::finite;
  sweep.figure = {state.center_x, state.center_y, state.focus_distance};
  sweep.step = endless ? state.angle_step : state.sweep_step;
  sweep.limit = state.sweep_limit;
  sweep.random_colors = state.random_colors;
  sweep.viewport = screen.viewport;
  return sweep;
}

// The ray the sweep draws next: the endless cycle's after its angle, the finite sweep's
// the current one from the radius after the state's (from 1 at its start).
PlannedRay next_ray(const ProgramState& state, bool endless, bool at_start) {
  PlannedRay ray;
  ray.start = {state.point_color, state.point_count, random_seed};
  if (endless) {
    ray.angle = state.angle + state.angle_step;
  } else {
    ray.angle = state.angle;
    ray.first_radius = at_start ? 1 : state.radius + 1;
  }
  return ray;
}

}  // namespace

void set_drawing_threads(int threads) {
  threads_set = std::clamp(threads, 1, max_drawing_threads);
}

int drawing_threads() { return threads_set; }

int processor_threads() {
  const unsigned processors = std::thread::hardware_concurrency();
  return std::clamp(static_cast<int>(processors), 1, max_drawing_threads);
}

bool may_draw_ahead(const ProgramState& state, bool endless) {
  if (threads_set < 2 || screen.mode != ScreenMode::graphics) return false;
  if (state.random_colors == 1) return true;
  return state.random_colors == 0 &&
         fade_count_planned(state.point_count, endless ? FloorRule::endless : FloorRule::finite);
}

bool draw_ahead(ProgramState& state, bool endless) {
  Pool& p = pool();
  const Sweep sweep = sweep_of(state, endless);
  PlannedRay first = next_ray(state, endless, true);
  for (;;) {
    {
      Job job(p, sweep, first);
      if (take_in_order(state, job) == Taken::ended) return true;
    }
    if (interruption_prompt(state) == PromptAnswer::stop) return false;
    first = next_ray(state, endless, false);
  }
}
