// The AVX2 fast path: four points of a ray in the lanes of one register. The operations on
// the values are those of the kernel's templates, so the doubles are the scalar path's.
#include <immintrin.h>

#include "numeric/point_batch.h"
#include "numeric/point_kernel.h"

namespace numeric {

namespace {

// The masks are those of the singles' compares (all ones or all zeros in each lane); a
// mask of doubles is narrowed to one by conversion, which keeps all ones (a NaN with every
// bit set) and zeros.
struct Avx2Lanes {
  using V = __m256d;
  using F = __m128;
  using M = __m128;
  static V splat(double v) { return _mm256_set1_pd(v); }
  static V sqrt(V v) { return _mm256_sqrt_pd(v); }
  static V abs(V v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }
  static F single(V v) { return _mm256_cvtpd_ps(v); }
  static V wide(F v) { return _mm256_cvtps_pd(v); }
  static M same(F a, F b) { return _mm_cmpeq_ps(a, b); }
  static M zero(V v) { return _mm256_cvtpd_ps(_mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_EQ_OQ)); }
  static M positive(F v) { return _mm_cmpgt_ps(v, _mm_setzero_ps()); }
  static M both(M a, M b) { return _mm_and_ps(a, b); }
  static M either(M a, M b) { return _mm_or_ps(a, b); }
  static F select(M m, F a, F b) { return _mm_blendv_ps(b, a, m); }
  static M all() { return _mm_castsi128_ps(_mm_set1_epi32(-1)); }
  static constexpr int width = 4;
  static constexpr int groups = 4;
  static V load(const float* v) { return _mm256_cvtps_pd(_mm_loadu_ps(v)); }
  static void store(float* to, F v) { _mm_storeu_ps(to, v); }
  static unsigned lane_bits(M m) { return static_cast<unsigned>(_mm_movemask_ps(m)); }

  // The hooks of fast_trig::sine_cosine.
  static fast_trig::TableRow<Avx2Lanes> gather_row(V x) {
    using fast_trig::reduction_table;
    const __m256i bits = _mm256_castpd_si256(x);
    __m256i row = _mm256_sub_epi64(
        _mm256_and_si256(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(0x7FF)),
        _mm256_set1_epi64x(1048));
    // Clamped as 32-bit halves: the high half of a negative row is -1 and goes to 0.
    row = _mm256_max_epi32(row, _mm256_setzero_si256());
    row = _mm256_min_epi32(row, _mm256_set1_epi64x(fast_trig::table_rows - 1));
    if (_mm256_testz_si256(row, row)) return fast_trig::first_row<Avx2Lanes>();
    return {_mm256_i64gather_pd(reduction_table.c0, row, 8),
            _mm256_i64gather_pd(reduction_table.c1, row, 8),
            _mm256_i64gather_pd(reduction_table.c2, row, 8)};
  }
  static void apply_quadrant(V shifted, V s, V c, V& sine, V& cosine) {
    const __m256i quadrant = _mm256_castpd_si256(shifted);
    const __m256i one = _mm256_set1_epi64x(1);
    const V odd = _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(quadrant, one), one));
    const __m256i sign = _mm256_set1_epi64x(static_cast<long long>(0x8000000000000000ull));
    const V sine_sign = _mm256_castsi256_pd(_mm256_and_si256(_mm256_slli_epi64(quadrant, 62), sign));
    const V cosine_sign = _mm256_castsi256_pd(
        _mm256_and_si256(_mm256_slli_epi64(_mm256_add_epi64(quadrant, one), 62), sign));
    sine = _mm256_xor_pd(_mm256_blendv_pd(s, c, odd), sine_sign);
    cosine = _mm256_xor_pd(_mm256_blendv_pd(c, s, odd), cosine_sign);
  }
};

}  // namespace

unsigned avx2_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                     PointBatch& out) {
  return kernel::ray_points<Avx2Lanes>(figure, ray, radii, out);
}

}  // namespace numeric
