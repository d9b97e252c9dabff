// The sweeps' rays drawn in batches: the program's thread plots the points in the sweep's
// order, each followed by its poll. Where the face is called, or a point takes
// plot_point's checked path, that point is drawn as the sweep draws every point: its state
// worked out (the point computed again, its colour from its ray's colour source), then
// plot_point and poll_key.
#include "program/drawing_job.h"
#include "program/renderer.h"
#include "screen/services.h"

namespace {

// The state as the sweep leaves it at point i of the ray, before its poll: last_key is
// what the poll before gave, the empty text but at the job's first point.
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

// The points of ray k of the batch in order, each followed by its poll; true at a key.
bool plot_ray(ProgramState& s, const RaySweep& sweep, const Batch& batch, int k, bool first) {
  const PlannedRay& ray = batch.plan.rays[k];
  const RaySingles* kept = sweep.keep_singles ? &batch.singles[k] : nullptr;
  for (int i = 0;; ++i) {
    const CodedPoints from = kept ? CodedPoints{batch.codes[k] + i, kept->x + i, kept->y + i, kept->color + i}
                                  : CodedPoints{batch.codes[k] + i};
    i += plot_coded_points(from, ray.points - i);
    if (i == ray.points) return false;
    work_out_state(s, sweep, ray, i, first && i == 0);
    if (plot_and_poll(s)) return true;
  }
}

// The job's batches until a key (false) or the finite sweep's end (true).
bool draw_job(ProgramState& s, const RaySweep& sweep, const PlannedRay& first) {
  DrawingJob job(sweep, first);
  bool none_yet = true;  // no point of the job drawn yet
  for (std::uint64_t n = 0;; job.release(n++)) {
    const Batch& batch = job.take(n);
    const BatchPlan& plan = batch.plan;
    for (int k = 0; k < plan.ray_count; ++k) {
      if (plot_ray(s, sweep, batch, k, none_yet)) return false;
      none_yet = none_yet && plan.rays[k].points == 0;
    }
    if (!plan.last) continue;
    // Its last point polled: only the job's first ray can have no points, and then it is
    // its only one.
    const PlannedRay& ray = plan.rays[plan.ray_count - 1];
    if (ray.points > 0) work_out_state(s, sweep, ray, ray.points - 1, false);
    s.radius = ray_points + 1;
    s.angle = plan.end_angle;
    return true;
  }
}

}  // namespace

bool draw_rays(ProgramState& s, bool endless) {
  RaySweep sweep;
  sweep.colouring = {endless ? FloorRule::endless : FloorRule::finite, s.random_colors,
                     screen.viewport};
  sweep.figure = {s.center_x, s.center_y, s.focus_distance};
  sweep.step = endless ? s.angle_step : s.sweep_step;
  sweep.limit = s.sweep_limit;
  sweep.keep_singles = plots_observed();
  // The endless cycle's next ray is at the next angle; the finite sweep goes on with the
  // current ray, from the radius after the state's (from 1 at its start).
  for (bool at_start = true;; at_start = false) {
    PlannedRay ray;
    ray.start = {s.point_color, s.point_count, random_seed};
    ray.angle = endless ? s.angle + s.angle_step : s.angle;
    if (!endless && !at_start) ray.first_radius = s.radius + 1;
    if (draw_job(s, sweep, ray)) return true;
    if (interruption_prompt(s) == PromptAnswer::stop) return false;
  }
}
