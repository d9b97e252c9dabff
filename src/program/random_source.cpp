#include <array>

#include "program/layout.h"
#include "program/renderer.h"

std::uint32_t random_seed = starting_random_seed;

namespace {

constexpr std::array<SeedJump, ray_points + 1> jumps_by_steps() {
  std::array<SeedJump, ray_points + 1> jumps{};
  jumps[0] = {1, 0};
  const std::uint32_t c = next_seed(0), a = next_seed(1) - c;
  for (int n = 1; n <= ray_points; ++n) {
    jumps[n] = {(a * jumps[n - 1].factor) & 0xFFFFFFu, (a * jumps[n - 1].offset + c) & 0xFFFFFFu};
  }
  return jumps;
}

constexpr std::array<SeedJump, ray_points + 1> jumps = jumps_by_steps();

}  // namespace

SeedJump seed_jump(int steps) { return jumps[static_cast<std::size_t>(steps)]; }
