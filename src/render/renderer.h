#pragma once
// The curve renderer: the finite sweep, the endless cycle, and what both share.
#include <cstdint>

#include "console/program_state.h"
#include "numeric/point_rule.h"
#include "platform/services.h"

// The direction of the current ray, taken once at the start of the ray: the sine and
// cosine of the angle are the same for all of its points.
using RayDirection = numeric::RayAim;

RayDirection aim_ray(float angle);

// The points of the current ray, computed a batch of radii ahead and handed to the sweep
// one at a time: never plotted ahead, and nothing of a point reaches the state before the
// sweep takes it.
struct RayPoints {
  RayDirection ray;
  numeric::PointFields points[numeric::batch_points];
  float radii[numeric::batch_points] = {};
  int count = 0;
  int next = 0;  // the point the sweep takes next, as it goes
};

RayPoints start_ray(float angle);
// compute_point for the state's radius on the ray, from the batch when it holds it.
void take_point(ProgramState& state, RayPoints& ray);

Transfer render_figure(ProgramState& state);
void begin_figure(ProgramState& state);
Transfer finite_sweep(ProgramState& state);
Transfer endless_sweep(ProgramState& state);
void compute_point(ProgramState& state, const RayDirection& ray);
void choose_point_color(ProgramState& state);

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

inline float next_random() {
  // Modulo 2^24; unsigned 32-bit wrap-around keeps the low 24 bits exact.
  random_seed = (random_seed * 16598013u + 12820163u) & 0xFFFFFFu;
  return static_cast<float>(random_seed) / 16777216.0f;  // exact: 24 bits
}
