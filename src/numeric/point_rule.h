#pragma once
// The point of the curve family: from the figure (centre and focus), the angle of the ray
// and the radius, the five singles that the sweep stores. Every result is what exact
// arithmetic gives with sine, cosine and square root correctly rounded to the extended
// format (64-bit significand), each operation of the formulas rounded to that format to
// nearest with ties to even in the order written, and each stored value rounded to
// single. The formulas:
//   point_y = CY - cos(A) * r                  point_x = sin(A) * r + CX
//   distance_to_focus = sqrt(((F - point_x) + CX)^2 + (CY - point_y)^2)
//   bend = (A * F) / distance_to_focus         bent_angle = A - (90 - bend)
//   point_y = CY - cos(bent_angle) * r         point_x = sin(bent_angle) * r + CX
#include <cstdint>

namespace numeric {

struct PointFigure {
  float center_x = 0;
  float center_y = 0;
  float focus_distance = 0;
};

struct PointFields {
  float point_y = 0;
  float point_x = 0;
  float distance_to_focus = 0;
  float bend = 0;
  float bent_angle = 0;
};

// The slow path: the rule computed in the extended format itself, exact by construction.
PointFields exact_point(const PointFigure& figure, float angle, float radius);

// What the fast path needs of a ray: its angle and that angle's sine and cosine in double,
// within fast_trig_bound of the true values.
struct RayAim {
  float angle = 0;
  double sine = 0;
  double cosine = 0;
};

RayAim aim(float angle);

// The fast path: up to 16 points of one ray at once (independent groups of 4 keep the
// processor busy through each other's latencies), each checked against the error bounds
// and, where the bounds cannot decide a stored value, computed by exact_point instead.
// Gives the number of points that went to exact_point.
constexpr int batch_points = 16;

// The fields of a batch's points, field by field as the kernels store them.
struct PointBatch {
  float point_y[batch_points];
  float point_x[batch_points];
  float distance_to_focus[batch_points];
  float bend[batch_points];
  float bent_angle[batch_points];
  PointFields at(int i) const {
    return {point_y[i], point_x[i], distance_to_focus[i], bend[i], bent_angle[i]};
  }
  void set(int i, const PointFields& p) {
    point_y[i] = p.point_y;
    point_x[i] = p.point_x;
    distance_to_focus[i] = p.distance_to_focus;
    bend[i] = p.bend;
    bent_angle[i] = p.bent_angle;
  }
};

int compute_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                   int count, PointBatch& out);

// Which fast path compute_points runs on this machine: "AVX2", "SIMD128" or "scalar".
const char* fast_path_name();

}  // namespace numeric
