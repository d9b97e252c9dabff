// The WebAssembly SIMD fast path: two points of a ray in the lanes of one vector. The
// operations on the values are those of the kernel's templates, so the doubles are the
// scalar path's.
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
  static constexpr int width = 2;
  static constexpr int groups = 4;
  static V load(const float* v) { return doubles(wasm_f64x2_promote_low_f32x4(wasm_v128_load64_zero(v))); }
  static void store(float* to, F v) { wasm_v128_store64_lane(to, v, 0); }
  static unsigned lane_bits(M m) { return static_cast<unsigned>(wasm_i32x4_bitmask(m)) & 3u; }

  // The hooks of fast_trig::sine_cosine.
  static fast_trig::TableRow<Simd128Lanes> gather_row(V x) {
    using fast_trig::reduction_table;
    // Row 0 serves every |x| below 2^26 (a NaN is not below it).
    if (wasm_i64x2_all_true(wasm_f64x2_lt(wasm_f64x2_abs(bits(x)), wasm_f64x2_splat(0x1p26)))) {
      return fast_trig::first_row<Simd128Lanes>();
    }
    const int row0 = fast_trig::row_index(x[0]), row1 = fast_trig::row_index(x[1]);
    return {V{reduction_table.c0[row0], reduction_table.c0[row1]},
            V{reduction_table.c1[row0], reduction_table.c1[row1]},
            V{reduction_table.c2[row0], reduction_table.c2[row1]}};
  }
  static void apply_quadrant(V shifted, V s, V c, V& sine, V& cosine) {
    const v128_t quadrant = bits(shifted);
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
  return kernel::ray_points<Simd128Lanes>(figure, ray, radii, out);
}

}  // namespace numeric
