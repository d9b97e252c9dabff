// The scalar fast path, the choice between it and the AVX2 one, and the fallback to the
// slow path.
#include <cmath>

#include "numeric/point_batch.h"
#include "numeric/point_kernel.h"

namespace numeric {

namespace {

struct ScalarLanes {
  using V = double;
  using M = bool;
  static V splat(double v) { return v; }
  static V sqrt(V v) { return std::sqrt(v); }
  static V abs(V v) { return std::fabs(v); }
  static V single(V v) { return static_cast<float>(v); }
  static M same(V a, V b) { return a == b; }
  static M positive(V v) { return v > 0; }
  static M both(M a, M b) { return a && b; }
  static M either(M a, M b) { return a || b; }
  static V select(M m, V a, V b) { return m ? a : b; }
  static M all() { return true; }
  static void sine_cosine(V v, V& sine, V& cosine) {
    const FastSineCosine sc = fast_sine_cosine(v);
    sine = sc.sine;
    cosine = sc.cosine;
  }
};

const PointKernel chosen_kernel = avx2_kernel() ? avx2_kernel() : scalar_points;

}  // namespace

PointKernel avx2_kernel() {
#if defined(VORELINT_AVX2_KERNEL) && (defined(__x86_64__) || defined(__i386__))
  if (__builtin_cpu_supports("avx2")) return avx2_points;
#endif
  return nullptr;
}

unsigned scalar_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                       PointFields* out) {
  double r[batch_points];
  kernel::Points<ScalarLanes> p[batch_points];
  for (int i = 0; i < batch_points; ++i) r[i] = radii[i];
  kernel::fast_points<ScalarLanes, batch_points>(figure, ray, r, p);
  unsigned decided = 0;
  for (int i = 0; i < batch_points; ++i) {
    out[i] = {static_cast<float>(p[i].y), static_cast<float>(p[i].x),
              static_cast<float>(p[i].distance), static_cast<float>(p[i].bend),
              static_cast<float>(p[i].bent)};
    if (p[i].ok) decided |= 1u << i;
  }
  return decided;
}

RayAim aim(float angle) {
  const FastSineCosine sc = fast_sine_cosine(angle);
  return {angle, sc.sine, sc.cosine};
}

int compute_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                   int count, PointFields* out) {
  float padded[batch_points];
  PointFields fast[batch_points];
  const float* in = radii;
  PointFields* to = out;
  if (count < batch_points) {
    for (int i = 0; i < batch_points; ++i) padded[i] = radii[i < count ? i : count - 1];
    in = padded;
    to = fast;
  }
  const unsigned decided = chosen_kernel(figure, ray, in, to);
  int slow = 0;
  for (int i = 0; i < count; ++i) {
    if (to != out) out[i] = to[i];
    if (!(decided & (1u << i))) {
      out[i] = exact_point(figure, ray.angle, radii[i]);
      ++slow;
    }
  }
  return slow;
}

const char* fast_path_name() { return chosen_kernel == scalar_points ? "scalar" : "AVX2"; }

}  // namespace numeric
