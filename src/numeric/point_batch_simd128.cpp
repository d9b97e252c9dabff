// The WebAssembly SIMD fast path: two points of a ray in the lanes of one vector, with the
// same operations in the same order as the scalar path, so the same doubles.
#include <wasm_simd128.h>

#include "numeric/point_batch.h"
#include "numeric/point_kernel.h"

namespace numeric {

namespace {

// Two doubles with the arithmetic operators; the singles and the masks in the two low
// lanes of a vector of four (the masks all ones or all zeros in each lane).
typedef double Doubles __attribute__((vector_size(16)));

inline v128_t bits(Doubles v) { return reinterpret_cast<v128_t>(v); }
inline Doubles doubles(v128_t v) { return reinterpret_cast<Doubles>(v); }

struct Simd128Lanes {
  using V = Doubles;
  using F = v128_t;
  using M = v128_t;
  static V splat(double v) { return doubles(wasm_f64x2_splat(v)); }
  static V sqrt(V v) { return doubles(wasm_f64x2_sqrt(bits(v))); }
  static V abs(V v) { return doubles(wasm_f64x2_abs(bits(v))); }
  static F single(V v) { return wasm_f32x4_demote_f64x2_zero(bits(v)); }
  static V wide(F v) { return doubles(wasm_f64x2_promote_low_f32x4(v)); }
  static M same(F a, F b) { return wasm_f32x4_eq(a, b); }
  // A mask of doubles narrowed to one of singles: the low halves of its two lanes.
  static M zero(V v) {
    const v128_t m = wasm_f64x2_eq(bits(v), wasm_f64x2_splat(0));
    return wasm_i32x4_shuffle(m, m, 0, 2, 0, 2);
  }
  static M positive(F v) { return wasm_f32x4_gt(v, wasm_f32x4_splat(0)); }
  static M both(M a, M b) { return wasm_v128_and(a, b); }
  static M either(M a, M b) { return wasm_v128_or(a, b); }
  static F select(M m, F a, F b) { return wasm_v128_bitselect(a, b, m); }
  static M all() { return wasm_i32x4_splat(-1); }

  // fast_sine_cosine of fast_trig.h, lane by lane.
  static void sine_cosine(V x, V& sine, V& cosine) {
    using namespace fast_trig;
    const int row0 = table_row(x[0]), row1 = table_row(x[1]);
    V c0 = splat(reduction_table.c0[0]), c1 = splat(reduction_table.c1[0]),
      c2 = splat(reduction_table.c2[0]);
    if ((row0 | row1) != 0) {  // a lane beyond 2^26: the table's other rows
      c0 = V{reduction_table.c0[row0], reduction_table.c0[row1]};
      c1 = V{reduction_table.c1[row0], reduction_table.c1[row1]};
      c2 = V{reduction_table.c2[row0], reduction_table.c2[row1]};
    }
    const V p0 = x * c0, p1 = x * c1, p2 = x * c2;
    const V shifted = (p0 + p1) + splat(shifter);
    const V k = shifted - splat(shifter);
    const v128_t quadrant = bits(shifted);
    const V f = ((p0 - k) + p1) + p2;
    const V t = f * splat(half_pi);
    const V z = t * t, z2 = z * z, z4 = z2 * z2;
    const V s = sine_series(t, z, z2, z4), c = cosine_series(z, z2, z4);
    const v128_t one = wasm_i64x2_splat(1);
    const v128_t odd = wasm_i64x2_eq(wasm_v128_and(quadrant, one), one);
    const v128_t sign = wasm_i64x2_splat(static_cast<long long>(0x8000000000000000ull));
    const v128_t sine_sign = wasm_v128_and(wasm_i64x2_shl(quadrant, 62), sign);
    const v128_t cosine_sign = wasm_v128_and(wasm_i64x2_shl(wasm_i64x2_add(quadrant, one), 62), sign);
    sine = doubles(wasm_v128_xor(wasm_v128_bitselect(bits(c), bits(s), odd), sine_sign));
    cosine = doubles(wasm_v128_xor(wasm_v128_bitselect(bits(s), bits(c), odd), cosine_sign));
  }
};

}  // namespace

unsigned simd128_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                        PointBatch& out) {
  constexpr int groups = batch_points / 2;
  Doubles r[groups];
  kernel::Points<Simd128Lanes> p[groups];
  for (int g = 0; g < groups; ++g) r[g] = Doubles{radii[2 * g], radii[2 * g + 1]};
  kernel::fast_points<Simd128Lanes, groups>(figure, ray, r, p);
  unsigned decided = 0;
  for (int g = 0; g < groups; ++g) {
    wasm_v128_store64_lane(out.point_y + 2 * g, p[g].y, 0);
    wasm_v128_store64_lane(out.point_x + 2 * g, p[g].x, 0);
    wasm_v128_store64_lane(out.distance_to_focus + 2 * g, p[g].distance, 0);
    wasm_v128_store64_lane(out.bend + 2 * g, p[g].bend, 0);
    wasm_v128_store64_lane(out.bent_angle + 2 * g, p[g].bent, 0);
    decided |= (static_cast<unsigned>(wasm_i32x4_bitmask(p[g].ok)) & 3u) << (2 * g);
  }
  return decided;
}

}  // namespace numeric
