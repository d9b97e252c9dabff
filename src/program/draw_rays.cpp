// The sweeps' rays drawn in batches: the program's thread plots the points in the sweep's
// order, each followed by its poll. Where the face is called, or a point takes
// plot_point's checked path, that point is drawn as the sweep draws every point: its state
// worked out (the point computed again, its colour from its ray's colour source), then
// plot_point and poll_key.
#include "program/drawing_job.h"
#include "program/renderer.h"
#include "screen/services.h"

namespace {

enum class Drawn { key, ended };

// The state as the sweep leaves it after point i of the ray, before its poll: last_key
// is what the poll before gave, the empty text but at the job's first point.
void work_out_state(ProgramState& s, const RaySweep& sweep, const PlannedRay& ray, int i,
                    bool first_of_job) {
  s.angle = ray.angle;
  s.radius = ray.first_radius + static_cast<float>(i);
  compute_point(s, aim_ray(ray.angle));
  const PointColour before = colour_after(ray.start, sweep.colouring, i);
  s.point_color = before.color;
  s.point_count = before.count;
  random_seed = before.seed;
  colour_point(s, sweep.colouring.rule);
  if (!first_of_job) s.last_key = ShortText();
}

// Plots the points of ray k of the batch in order, each followed by its poll; true at a key.
// A call of its own for every ray: an engine that compiles a function better once it has
// been called often (WebAssembly's) never does so for the call that draws all the rays.
[[gnu::noinline]] bool plot_ray(ProgramState& s, const RaySweep& sweep, const Batch& batch, int k, bool first) {
  const PlannedRay& ray = batch.plan.rays[k];
  const RaySingles* singles = sweep.keep_singles ? &batch.singles[k] : nullptr;
  auto from = [&](int i) {
    if (!singles) return CodedPoints{batch.codes[k] + i};
    return CodedPoints{batch.codes[k] + i, singles->x + i, singles->y + i, singles->color + i};
  };
  for (int i = 0;; ++i) {
    i += plot_coded_points(from(i), ray.points - i);
    if (i == ray.points) return false;
    work_out_state(s, sweep, ray, i, first && i == 0);
    if (plot_and_poll(s)) return true;
  }
}

Drawn draw_job(ProgramState& s, const RaySweep& sweep, const PlannedRay& first) {
  DrawingJob job(sweep, first);
  bool none_yet = true;  // no point of the job drawn yet
  for (std::uint64_t n = 0;; ++n) {
    const Batch& batch = job.take(n);
    const BatchPlan& plan = batch.plan;
    for (int k = 0; k < plan.ray_count; ++k) {
      if (plot_ray(s, sweep, batch, k, none_yet)) return Drawn::key;
      none_yet = none_yet && plan.rays[k].points == 0;
    }
    if (plan.last) {
      // The finite sweep's end, its last point polled: only the job's first ray can have
      // no points, and then it is its only one.
      const PlannedRay& ray = plan.rays[plan.ray_count - 1];
      if (ray.points > 0) work_out_state(s, sweep, ray, ray.points - 1, false);
      s.radius = ray_points + 1;
      s.angle = plan.end_angle;
      return Drawn::ended;
    }
    job.release(n);
  }
}

RaySweep sweep_of(const ProgramState& s, bool endless) {
  RaySweep sweep;
  sweep.colouring = {endless ? FloorRule::endless : FloorRule::finite, s.random_colors,
                     screen.viewport};
  sweep.figure = {s.center_x, s.center_y, s.focus_distance};
  sweep.step = endless ? s.angle_step : s.sweep_step;
  sweep.limit = s.sweep_limit;
  sweep.keep_singles = plot_observer != nullptr;
  return sweep;
}

// The ray the sweep draws next: the endless cycle's after its angle, the finite sweep's
// the current one, from the radius after the state's (from 1 at its start).
PlannedRay next_ray(const ProgramState& s, bool endless, bool at_start) {
  PlannedRay ray;
  ray.start = {s.point_color, s.point_count, random_seed};
  ray.angle = endless ? s.angle + s.angle_step : s.angle;
  if (!endless && !at_start) ray.first_radius = s.radius + 1;
  return ray;
}

}  // namespace

bool draw_rays(ProgramState& s, bool endless) {
  const RaySweep sweep = sweep_of(s, endless);
  for (bool at_start = true;; at_start = false) {
    if (draw_job(s, sweep, next_ray(s, endless, at_start)) == Drawn::ended) return true;
    if (interruption_prompt(s) == PromptAnswer::stop) return false;
  }
}
