// The AVX2 fast path: four points of a ray in the lanes of one register, with the same
// operations in the same order as the scalar path, so the same doubles.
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

  // fast_sine_cosine of fast_trig.h, lane by lane.
  static void sine_cosine(V x, V& sine, V& cosine) {
    using namespace fast_trig;
    const __m256i bits = _mm256_castpd_si256(x);
    __m256i row = _mm256_sub_epi64(
        _mm256_and_si256(_mm256_srli_epi64(bits, 52), _mm256_set1_epi64x(0x7FF)),
        _mm256_set1_epi64x(1048));
    // Clamped as 32-bit halves: the high half of a negative row is -1 and goes to 0.
    row = _mm256_max_epi32(row, _mm256_setzero_si256());
    row = _mm256_min_epi32(row, _mm256_set1_epi64x(table_rows - 1));
    V c0 = splat(reduction_table.c0[0]), c1 = splat(reduction_table.c1[0]),
      c2 = splat(reduction_table.c2[0]);
    if (!_mm256_testz_si256(row, row)) {  // a lane beyond 2^26: the table's other rows
      c0 = _mm256_i64gather_pd(reduction_table.c0, row, 8);
      c1 = _mm256_i64gather_pd(reduction_table.c1, row, 8);
      c2 = _mm256_i64gather_pd(reduction_table.c2, row, 8);
    }
    const V p0 = x * c0, p1 = x * c1, p2 = x * c2;
    const V shifted = (p0 + p1) + splat(shifter);
    const V k = shifted - splat(shifter);
    const __m256i quadrant = _mm256_castpd_si256(shifted);
    const V f = ((p0 - k) + p1) + p2;
    const V t = f * splat(half_pi);
    const V z = t * t, z2 = z * z, z4 = z2 * z2;
    const V s = sine_series(t, z, z2, z4), c = cosine_series(z, z2, z4);
    const V odd = _mm256_castsi256_pd(_mm256_cmpeq_epi64(
        _mm256_and_si256(quadrant, _mm256_set1_epi64x(1)), _mm256_set1_epi64x(1)));
    const __m256i sign = _mm256_set1_epi64x(static_cast<long long>(0x8000000000000000ull));
    const V sine_sign = _mm256_castsi256_pd(_mm256_and_si256(_mm256_slli_epi64(quadrant, 62), sign));
    const V cosine_sign = _mm256_castsi256_pd(_mm256_and_si256(
        _mm256_slli_epi64(_mm256_add_epi64(quadrant, _mm256_set1_epi64x(1)), 62), sign));
    sine = _mm256_xor_pd(_mm256_blendv_pd(s, c, odd), sine_sign);
    cosine = _mm256_xor_pd(_mm256_blendv_pd(c, s, odd), cosine_sign);
  }
};

}  // namespace

unsigned avx2_points(const PointFigure& figure, const RayAim& ray, const float* radii,
                     PointBatch& out) {
  constexpr int groups = batch_points / 4;
  __m256d r[groups];
  kernel::Points<Avx2Lanes> p[groups];
  for (int g = 0; g < groups; ++g) r[g] = _mm256_cvtps_pd(_mm_loadu_ps(radii + 4 * g));
  kernel::fast_points<Avx2Lanes, groups>(figure, ray, r, p);
  unsigned decided = 0;
  for (int g = 0; g < groups; ++g) {
    _mm_storeu_ps(out.point_y + 4 * g, p[g].y);
    _mm_storeu_ps(out.point_x + 4 * g, p[g].x);
    _mm_storeu_ps(out.distance_to_focus + 4 * g, p[g].distance);
    _mm_storeu_ps(out.bend + 4 * g, p[g].bend);
    _mm_storeu_ps(out.bent_angle + 4 * g, p[g].bent);
    decided |= static_cast<unsigned>(_mm_movemask_ps(p[g].ok)) << (4 * g);
  }
  return decided;
}

}  // namespace numeric
