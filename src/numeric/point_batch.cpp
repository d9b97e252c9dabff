// The scalar fast path, the choice between it and the AVX2 or WebAssembly SIMD one, and
// the fallback to the slow path.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "numeric/point_batch.h"
#include "numeric/point_kernel.h"

namespace numeric {

namespace {

// Computes a batch of points along one ray and repairs those whose rounding the kernel could not
// settle. ScalarLanes gives the shared kernel template one double per lane, with plain bools as
// masks. A caller turns an angle into a RayAim with aim, then passes it to compute_points, which
// runs the kernel picked at startup and reads its returned mask to find the points to redo.
struct ScalarLanes {
  using V = double;
  using F = float;
  using M = bool;
  static V splat(double v) { return v; }
  static V sqrt(V v) { return std::sqrt(v); }
  static V abs(V v) { return std::fabs(v); }
  static F single(V v) { return static_cast<float>(v); }
  static V wide(F v) { return v; }
  static M same(F a, F b) { return a == b; }
  static M zero(V v) { return v == 0; }
  static M positive(F v) { return v > 0; }
  static M both(M a, M b) { return a && b; }
  static M either(M a, M b) { return a || b; }
  static F select(M m, F a, F b) { return m ? a : b; }
  static M all() { return true; }
  static constexpr int width = 1;
  // Times width this makes 16, so ray_points covers the batch in one pass; the product must divide
  // batch_points.
  static constexpr int groups = 16;
  static V load(const float* v) { return *v; }
  static void store(float* to, F v) { *to = v; }
  static unsigned lane_bits(M m) { return m ? 1u : 0u; }
  // The hooks of fast_trig::sine_cosine.
  static fast_trig::TableRow<ScalarLanes> gather_row(V x) {
    using fast_trig::reduction_table;
    const int row = fast_trig::row_index(x);
    return {reduction_table.c0[row], reduction_table.c1[row], reduction_table.c2[row]};
  }
  static void apply_quadrant(V shifted, V s, V c, V& sine, V& cosine) {
    std::uint64_t k;
    std::memcpy(&k, &shifted, sizeof k);
    // The low two bits of the double's representation count quarter turns. For 1, sine becomes c
    // and cosine -s; for 2, both keep their places and change sign; for 3, sine becomes -c and
    // cosine s.
    const unsigned quadrant = static_cast<unsigned>(k & 3);
    sine = (quadrant & 1) ? c : s;
    cosine = (quadrant & 1) ? s : c;
    if (quadrant & 2) sine = -sine;
    if ((quadrant + 1) & 2) cosine = -cosine;
  }
};

// Set during static initialization, so an initializer in another source file must not rely on
// compute_points.
const PointKernel chosen_kernel = simd128_kernel() ? simd128_kernel()
                                  : avx2_kernel()  ? avx2_kernel()
                                                   : scalar_points;

}  // namespace

PointKernel avx2_kernel() {
#if defined(VORELINT_AVX2_KERNEL) && (defined(__x86_64__) || defined(__i386__))
  __builtin_cpu_init();  // also when called from a static initializer, as chosen_kernel is
  if (__builtin_cpu_supports("avx2")) return avx2_points;
#endif
  return nullptr;
}

PointKernel simd128_kernel() {
#if defined(VORELINT_SIMD128_KERNEL)
  return simd128_points;
#else
  return nullptr;
#endif
}

unsigned scalar_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                       PointBatch& out) {
  return kernel::ray_points<ScalarLanes>(figure, ray, radii, out);
}

FastSineCosine fast_sine_cosine(double x) {
  FastSineCosine sc;
  fast_trig::sine_cosine<ScalarLanes>(x, sc.sine, sc.cosine);
  return sc;
}

RayAim aim(float angle) {
  const FastSineCosine sc = fast_sine_cosine(angle);
  return {angle, sc.sine, sc.cosine};
}

int compute_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                   int count, PointBatch& out) {
  float padded[batch_points];
  const float* in = radii;
  if (count < batch_points) {
    // Kernels read all 16 radii, so a short batch repeats its last one; count must therefore be at
    // least 1.
    for (int i = 0; i < batch_points; ++i) padded[i] = radii[i < count ? i : count - 1];
    in = padded;
  }
  // Padding lanes are marked decided so they never reach exact_point: with count 5, bits 5 and up
  // are forced on.
  const unsigned decided = chosen_kernel(figure, ray, in, out) | ~((1u << count) - 1);
  if (decided == ~0u) return 0;
  int slow = 0;
  for (int i = 0; i < count; ++i) {
    if (!(decided & (1u << i))) {
      // Replaces all five fields, even those the kernel had settled.
      out.set(i, exact_point(figure, ray.angle, radii[i]));
      ++slow;
    }
  }
  return slow;
}

const char* fast_path_name() {
  if (chosen_kernel == scalar_points) return "scalar";
  // Where simd128_kernel() gives null this comparison fails, leaving AVX2.
  return chosen_kernel == simd128_kernel() ? "SIMD128" : "AVX2";
}

}  // namespace numeric
