#pragma once
// The rays of a sweep computed ahead by worker threads into a ring of slots, several rays
// a slot, which the program's thread takes in the sweep's order. A point in a slot is its
// pixel's index and colour as plot_point's common case would store them.
#include <cstdint>

#include "numeric/point_rule.h"
#include "program/layout.h"
#include "program/renderer.h"
#include "screen/screen_model.h"

// Eight rays a slot, 7.6 KB of codes: handing a slot over costs a fraction of a
// nanosecond a point.
constexpr int slot_rays = 8;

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

// What the workers read of a sweep.
struct RaySweep {
  FloorRule rule = FloorRule::finite;  // finite or endless
  numeric::PointFigure figure;
  float step = 0;
  float limit = 0;
  float random_colors = 0;
  Viewport viewport;
};

// A slot as the program's thread takes it.
struct TakenSlot {
  const SlotPlan* plan;
  const std::uint32_t (*codes)[ray_points];
};

// Starts `workers` worker threads (made the first time they are needed; fewer, or none,
// where the system makes no more) on the sweep from its first ray; gives the number of
// the first slot. Until stop_rays, the program's thread
// takes the slots from that one on, in order.
std::uint64_t start_rays(int workers, const RaySweep& sweep, const PlannedRay& first);
// Ends the job: returns once no worker works on it any more. What they computed is dropped.
void stop_rays();

// The slot of that number, once its rays are in: the program's thread computes slots
// itself while the workers are behind, also one that a worker has not finished in time.
TakenSlot take_slot(std::uint64_t number);
// The slot taken last is done with: the workers may fill its place again.
void release_slot(std::uint64_t number);
// The plan of a slot that was taken and not yet released.
const SlotPlan& plan_of(std::uint64_t number);
