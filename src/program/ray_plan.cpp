#include "program/ray_plan.h"

#include <array>
#include <cmath>

#include "program/layout.h"

namespace {

// The source's step is seed -> a seed + c modulo 2^24, so n steps are one such map; its
// factors for 0 to ray_points steps.
struct Jump {
  std::uint32_t factor;
  std::uint32_t offset;
};

std::array<Jump, ray_points + 1> jumps_by_steps() {
  std::array<Jump, ray_points + 1> jumps;
  jumps[0] = {1, 0};
  const std::uint32_t c = next_seed(0), a = next_seed(1) - c;
  for (int n = 1; n <= ray_points; ++n) {
    jumps[n] = {(a * jumps[n - 1].factor) & 0xFFFFFFu, (a * jumps[n - 1].offset + c) & 0xFFFFFFu};
  }
  return jumps;
}

const std::array<Jump, ray_points + 1> jumps = jumps_by_steps();

// One more than the last count of the endless cycle's fade: its count 150,001 has a colour
// below 0 and starts the fade again at 0.
constexpr int fade_turn = 150001;
constexpr float largest_sum = 16777216;  // 2^24, which a single's + 1 no longer moves

}  // namespace

std::uint32_t seed_after(std::uint32_t seed, int steps) {
  const Jump& j = jumps[steps];
  return (j.factor * seed + j.offset) & 0xFFFFFFu;
}

bool fade_count_planned(float count, FloorRule rule) {
  const float most = rule == FloorRule::endless ? fade_turn - 1 : largest_sum;
  return count >= 0 && count <= most && count == std::floor(count);
}

PointColour colour_after(PointColour start, float random_colors, int points, FloorRule rule) {
  PointColour after = start;
  if (random_colors == 1) after.seed = seed_after(start.seed, points);
  if (random_colors == 0) {
    if (rule == FloorRule::endless) {
      after.count = static_cast<float>((static_cast<int>(start.count) + points) % fade_turn);
    } else {
      after.count = std::fmin(start.count + static_cast<float>(points), largest_sum);
    }
  }
  return after;
}
