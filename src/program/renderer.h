#pragma once
// The curve renderer: the finite sweep, the endless cycle, and what both share.
#include <array>
#include <cstdint>

#include "program/layout.h"
#include "program/program_state.h"
#include "numeric/colour_rule.h"
#include "numeric/point_rule.h"
#include "screen/services.h"

// The aim of the current ray, taken once at the start of the ray: the sine and cosine of
// the angle are the same for all of its points.
numeric::RayAim aim_ray(float angle);

// The finite sweep's test before every ray: a negative step runs while the angle is at or
// above the limit, any other while it is at or below it.
inline bool angle_in_sweep(float angle, float limit, float step) {
  if (step < 0) return angle >= limit;
  return angle <= limit;
}

// The rays of the finite sweep from its first one (which passed the test before it), or
// of the endless cycle from the angle after the state's, drawn in batches (draw_rays.cpp)
// and interrupted at the prompt as the sweeps' rule has it: true once the finite sweep's
// last ray is drawn (its end is the caller's), false at a stop answer.
bool draw_rays(ProgramState& state, bool endless);

Transfer render_figure(ProgramState& state);
void begin_figure(ProgramState& state);
Transfer finite_sweep(ProgramState& state);
Transfer endless_sweep(ProgramState& state);
void compute_point(ProgramState& state, const numeric::RayAim& ray);


// The last two steps of every point: plot it in its colour, then poll the keyboard; true
// when a key was waiting.
inline bool plot_and_poll(ProgramState& state) {
  plot_point(state.point_x, state.point_y, state.point_color);
  state.last_key = poll_key();
  return !state.last_key.empty();
}

enum class PromptAnswer { stop, go_on };
PromptAnswer interruption_prompt(ProgramState& state);

// The random source of the RND colours: 24 bits, 327680 when the program starts.
extern std::uint32_t random_seed;
constexpr std::uint32_t starting_random_seed = 327680;

// The source's next seed: modulo 2^24, where unsigned 32-bit wrap-around keeps the low 24
// bits exact.
constexpr std::uint32_t next_seed(std::uint32_t seed) {
  return (seed * 16598013u + 12820163u) & 0xFFFFFFu;
}

// n steps of the source are one step of the same kind: the seed times a factor plus an
// offset, modulo 2^24. Known for 0 to ray_points steps.
struct SeedJump {
  std::uint32_t factor;
  std::uint32_t offset;
};
constexpr std::array<SeedJump, ray_points + 1> jumps_by_steps() {
  std::array<SeedJump, ray_points + 1> jumps{};
  jumps[0] = {1, 0};
  const std::uint32_t c = next_seed(0), a = next_seed(1) - c;
  for (int n = 1; n <= ray_points; ++n) {
    jumps[n] = {(a * jumps[n - 1].factor) & 0xFFFFFFu, (a * jumps[n - 1].offset + c) & 0xFFFFFFu};
  }
  return jumps;
}
inline constexpr std::array<SeedJump, ray_points + 1> seed_jumps = jumps_by_steps();

// The seed after `steps` steps of the source, 0 to ray_points of them.
inline std::uint32_t seed_after(std::uint32_t seed, int steps) {
  const SeedJump j = seed_jumps[static_cast<std::size_t>(steps)];
  return (j.factor * seed + j.offset) & 0xFFFFFFu;
}

inline float next_random() {
  random_seed = next_seed(random_seed);
  return static_cast<float>(random_seed) / 16777216.0f;  // exact: 24 bits
}

// What choose_point_color reads and writes beyond the colour mode: the colour, the count
// of the fade and the random source.
struct PointColour {
  float color = 0;
  float count = 0;
  std::uint32_t seed = 0;
};

inline void choose_colour(float random_colors, PointColour& c) {
  if (random_colors == 1) {
    c.seed = next_seed(c.seed);
    c.color = numeric::random_colour(c.seed);  // next_random * 14 + 1
  }
  if (random_colors == 0) {
    c.count = c.count + 1;
    c.color = numeric::fading_colour(c.count);  // 15 - point_count / 10000
  }
}

// The floor rules of the two sweeps, after the colour of every point. The finite sweep
// draws a colour below 1 in 15. The endless cycle's fade starts again after its colour has
// gone below 0; the point itself is still drawn in the colour just computed (a value just
// below 0 rounds to 0). choose_point_color alone has none.
enum class FloorRule { none, finite, endless };

inline void apply_floor_rule(FloorRule rule, PointColour& c) {
  if (rule == FloorRule::finite && c.color < 1) c.color = 15;
  if (rule == FloorRule::endless && c.color < 0) c.count = 0;
}

// choose_point_color and the sweep's floor rule, on the state and the random source.
inline void colour_point(ProgramState& s, FloorRule rule) {
  PointColour c{s.point_color, s.point_count, random_seed};
  choose_colour(s.random_colors, c);
  apply_floor_rule(rule, c);
  s.point_color = c.color;
  s.point_count = c.count;
  random_seed = c.seed;
}

inline void choose_point_color(ProgramState& s) { colour_point(s, FloorRule::none); }
