#pragma once
// The rays of a sweep in batches: planned in the sweep's order by the program's thread
// (each ray's angle, first radius and colour source, found without drawing the rays before
// it), then computed by any thread into the plot code of each point.
#include "numeric/point_rule.h"
#include "program/layout.h"
#include "program/ray_codes.h"

constexpr int batch_rays = 8;  // 1,904 points, about 20 µs of one thread's work
constexpr int ray_lanes = (ray_points + 7) / 8 * 8;

// What drawing a ray reads of its sweep, fixed when the sweep starts or goes on.
struct RaySweep {
  Colouring colouring;
  numeric::PointFigure figure;
  float step = 0;
  float limit = 0;            // the finite sweep's
  bool keep_singles = false;  // for a plot observer
};

struct PlannedRay {
  float angle = 0;
  float first_radius = 1;  // the finite sweep goes on in the middle of a ray
  int points = 0;
  PointColour start;  // the colour source before the first point
};

struct BatchPlan {
  PlannedRay rays[batch_rays];
  int ray_count = 0;
  bool last = false;    // the finite sweep ends after these rays,
  float end_angle = 0;  // at this angle
};

// The ray to plan next, or the finite sweep's end.
struct Planner {
  PlannedRay next;
  bool ended = false;
  float end_angle = 0;
};
void plan_batch(const RaySweep& sweep, Planner& planner, BatchPlan& plan);

// The colour source after `points` points from `start`: choose_colour and the floor rule
// jumped over, where the source is planned (the colour itself is then left as it was:
// the next point sets it before reading it), else stepped point by point.
PointColour colour_after(PointColour start, const Colouring& how, int points);

// A ray's points as the plot takes them: their codes, and the singles kept for a plot
// observer.
struct RaySingles {
  float x[ray_lanes], y[ray_lanes], color[ray_lanes];
};
void compute_ray(const RaySweep& sweep, const PlannedRay& ray, PlotCode* codes,
                 RaySingles* singles);
