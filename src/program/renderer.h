#pragma once
// The curve renderer: the finite sweep, the endless cycle, and what both share.
#include <cstdint>

#include "program/program_state.h"
#include "numeric/colour_rule.h"
#include "numeric/point_rule.h"
#include "screen/services.h"

// The aim of the current ray, taken once at the start of the ray: the sine and cosine of
// the angle are the same for all of its points.
numeric::RayAim aim_ray(float angle);

// The points of the current ray, computed a batch of radii ahead and handed to the sweep
// one at a time: never plotted ahead, and nothing of a point reaches the state before the
// sweep takes it.
struct RayPoints {
  numeric::RayAim ray;
  numeric::PointBatch points;
  float radii[numeric::batch_points] = {};
  int count = 0;
  int next = 0;  // the point the sweep takes next, as it goes
};

RayPoints start_ray(float angle);
// Computes the batch of the ray that starts at the state's radius and takes its first point.
void refill_ray(ProgramState& state, RayPoints& ray);

// compute_point for the state's radius on the ray, from the batch when it holds it.
inline void take_point(ProgramState& state, RayPoints& ray) {
  const int i = ray.next;
  if (i < ray.count && ray.radii[i] == state.radius) {
    state.point_y = ray.points.point_y[i];
    state.point_x = ray.points.point_x[i];
    state.distance_to_focus = ray.points.distance_to_focus[i];
    state.bend = ray.points.bend[i];
    state.bent_angle = ray.points.bent_angle[i];
    ray.next = i + 1;
    return;
  }
  refill_ray(state, ray);
}

// The finite sweep's test before every ray: a negative step runs while the angle is at or
// above the limit, any other while it is at or below it.
inline bool angle_in_sweep(float angle, float limit, float step) {
  if (step < 0) return angle >= limit;
  return angle <= limit;
}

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
inline std::uint32_t next_seed(std::uint32_t seed) {
  return (seed * 16598013u + 12820163u) & 0xFFFFFFu;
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
