// The program's thread drawing the rays that the workers computed ahead (ray_ring): the
// slots in order, each point's pixel stored and the poll counted down as the sweeps do.
// The state is worked out only where the face is called (or a point needs the checked
// plot), from that one point computed again as the sweep would have.
#include "program/drawing_threads.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <thread>

#include "program/layout.h"
#include "program/ray_plan.h"
#include "program/ray_ring.h"
#include "program/renderer.h"
#include "screen/keyboard.h"
#include "screen/screen.h"
#include "screen/services.h"

namespace {

int threads_set = 1;

// A job of the workers, from its start until the sweep ends, a key drops what they
// computed ahead, or an exception goes through the sweep.
struct Job {
  FloorRule rule;
  std::uint64_t first_slot;

  Job(const RaySweep& sweep, const PlannedRay& first)
      : rule(sweep.rule), first_slot(start_rays(threads_set - 1, sweep, first)) {}
  ~Job() { stop_rays(); }
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;
};

// The state as the sweep leaves it when it plots point i of ray k of a slot: the point
// computed again, the colour source jumped ahead to it from the ray's start, and last_key
// what the poll before it gave (the empty text but at the job's first point).
void work_out_state(ProgramState& state, const Job& job, std::uint64_t slot, int k, int i) {
  const PlannedRay& ray = plan_of(slot).rays[k];
  state.angle = ray.angle;
  state.radius = ray.first_radius + static_cast<float>(i);
  compute_point(state, aim_ray(ray.angle));
  PointColour colour = colour_after(ray.start, state.random_colors, i, job.rule);
  choose_colour(state.random_colors, colour);
  apply_floor_rule(job.rule, colour);
  state.point_color = colour.color;
  state.point_count = colour.count;
  random_seed = colour.seed;
  if (slot != job.first_slot || k != 0 || i != 0) state.last_key = ShortText();
}

enum class Taken { key, ended };

// The program's thread: the slots in order, a plot and a poll after every point.
Taken take_in_order(ProgramState& state, const Job& job) {
  for (std::uint64_t number = job.first_slot;; ++number) {
    const TakenSlot slot = take_slot(number);
    const SlotPlan& plan = *slot.plan;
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
    release_slot(number);
  }
}

RaySweep sweep_of(const ProgramState& state, bool endless) {
  RaySweep sweep;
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
  // The processors this process may run on (taskset, a container's cpuset), else all.
  cpu_set_t allowed;
  int processors = 0;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
  if (processors == 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(processors, 1, max_drawing_threads);
}

bool may_draw_ahead(const ProgramState& state, bool endless) {
  if (threads_set < 2 || screen.mode != ScreenMode::graphics) return false;
  if (state.random_colors == 1) return true;
  return state.random_colors == 0 &&
         fade_count_planned(state.point_count, endless ? FloorRule::endless : FloorRule::finite);
}

bool draw_ahead(ProgramState& state, bool endless) {
  const RaySweep sweep = sweep_of(state, endless);
  PlannedRay first = next_ray(state, endless, true);
  for (;;) {
    {
      Job job(sweep, first);
      if (take_in_order(state, job) == Taken::ended) return true;
    }
    if (interruption_prompt(state) == PromptAnswer::stop) return false;
    first = next_ray(state, endless, false);
  }
}
