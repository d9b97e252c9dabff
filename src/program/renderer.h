#pragma once
// The curve renderer: the finite sweep, the endless cycle, and what both share.
#include <cstdint>

#include "program/program_state.h"
#include "numeric/colour_rule.h"
#include "numeric/point_rule.h"
#include "screen/services.h"

// The direction of the current ray, taken once at the start of the ray: the sine and
// cosine of the angle are the same for all of its points.
using RayDirection = numeric::RayAim;

RayDirection aim_ray(float angle);

// The points of the current ray, computed a batch of radii ahead and handed to the sweep
// one at a time: never plotted ahead, and nothing of a point reaches the state before the
// sweep takes it.
struct RayPoints {
  RayDirection ray;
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

Transfer render_figure(ProgramState& state);
void begin_figure(ProgramState& state);
Transfer finite_sweep(ProgramState& state);
Transfer endless_sweep(ProgramState& state);
void compute_point(ProgramState& state, const RayDirection& ray);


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

inline void choose_point_color(ProgramState& s) {
  if (s.random_colors == 1) {
    next_random();
    s.point_color = numeric::random_colour(random_seed);  // next_random * 14 + 1
  }
  if (s.random_colors == 0) {
    s.point_count = s.point_count + 1;
    s.point_color = numeric::fading_colour(s.point_count);  // 15 - point_count / 10000
  }
}
