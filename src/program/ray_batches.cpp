/*
 * Plans a sweep's rays in order and computes the points of each one on its own. Planning carries
 * the angle and the colour source from ray to ray without drawing, so compute_ray needs only the
 * sweep and its planned ray, and rays can be computed in any order. The planner keeps its place
 * between batches.
 */
#include "program/ray_batches.h"

#include <algorithm>
#include <cmath>

#include "numeric/point_rule.h"

namespace {

// Radii run to 238 inclusive: from 1 that is 238 points, from 238 one, from beyond it none.
int points_from(float first_radius) {
  return first_radius > ray_points ? 0 : ray_points + 1 - static_cast<int>(first_radius);
}

}  // namespace

void plan_batch(const RaySweep& sweep, Planner& planner, BatchPlan& plan) {
  plan.ray_count = 0;
  while (plan.ray_count < batch_rays && !planner.ended) {
    PlannedRay& ray = plan.rays[plan.ray_count++];
    ray = planner.next;
    ray.points = points_from(ray.first_radius);
    planner.next.start = colour_after(ray.start, sweep.colouring, ray.points);
    planner.next.first_radius = 1;
    planner.next.angle = ray.angle + sweep.step;
    // Only the finite rule ends a sweep; once ended, a further call plans no rays and still
    // reports last.
    if (sweep.colouring.rule == FloorRule::finite &&
        !angle_in_sweep(planner.next.angle, sweep.limit, sweep.step)) {
      planner.ended = true;
      planner.end_angle = planner.next.angle;
    }
  }
  plan.last = planner.ended;
  plan.end_angle = planner.end_angle;
}

PointColour colour_after(PointColour start, const Colouring& how, int points) {
  PointColour after = start;
  if (how.random_colors == 1) {
    after.seed = seed_after(start.seed, points);
  } else if (how.random_colors == 0 && fade_count_planned(start.count, how.rule)) {
    // Endless example: from 149,990, 238 points give 150,228, which wraps to 227, since count
    // 150,001 becomes 0.
    const int count = static_cast<int>(start.count) + points;
    after.count = static_cast<float>(how.rule == FloorRule::endless ? count % fade_turn
                                                                   : std::min(count, largest_sum));
  } else {
    for (int i = 0; i < points; ++i) {
      choose_colour(how.random_colors, after);
      apply_floor_rule(how.rule, after);
    }
  }
  return after;
}

void compute_ray(const RaySweep& sweep, const PlannedRay& ray, PlotCode* codes,
                 RaySingles* singles) {
  const numeric::RayAim aim = numeric::aim(ray.angle);
  float x[ray_lanes], y[ray_lanes], colors[ray_lanes], radii[numeric::batch_points];
  numeric::PointBatch batch;
  for (int done = 0; done < ray.points; done += numeric::batch_points) {
    const int n = std::min(numeric::batch_points, ray.points - done);
    for (int j = 0; j < n; ++j) radii[j] = ray.first_radius + static_cast<float>(done + j);  // exact
    numeric::compute_points(sweep.figure, aim, radii, n, batch);
    for (int j = 0; j < n; ++j) x[done + j] = batch.point_x[j], y[done + j] = batch.point_y[j];
  }
  // The vector kernel takes eight points at a time, so the arrays must hold set values up to the
  // next multiple of eight.
  for (int i = ray.points; i < ray_lanes; ++i) x[i] = y[i] = 0;  // the lanes past the last
  colour_and_code(sweep.colouring, ray.start, x, y, ray.points, codes, colors);
  if (singles) {
    std::copy_n(x, ray.points, singles->x);
    std::copy_n(y, ray.points, singles->y);
    std::copy_n(colors, ray.points, singles->color);
  }
}
