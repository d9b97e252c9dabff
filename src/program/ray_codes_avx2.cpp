// The colour kernel in AVX2: eight lanes in one register.
#include <immintrin.h>

#include "program/ray_codes_kernel.h"

namespace {

// The eight-lane operations that colour_lanes works with. Comparisons return masks with all bits
// of a lane set or clear, which select, select_single and keep use to choose without branching.
// Loads and stores are the unaligned forms, so the callers' arrays need no 32-byte alignment.
struct Avx2Lanes {
  using I = __m256i;
  using F = __m256;
  static I splat(std::int32_t v) { return _mm256_set1_epi32(v); }
  static F splat_single(float v) { return _mm256_set1_ps(v); }
  static I load(const std::int32_t* v) { return _mm256_loadu_si256(reinterpret_cast<const I*>(v)); }
  static F load_single(const float* v) { return _mm256_loadu_ps(v); }
  static void store(PlotCode* to, I v) { _mm256_storeu_si256(reinterpret_cast<I*>(to), v); }
  static void store_single(float* to, F v) { _mm256_storeu_ps(to, v); }
  static I add(I a, I b) { return _mm256_add_epi32(a, b); }
  static I subtract(I a, I b) { return _mm256_sub_epi32(a, b); }
  // Keeps the low 32 bits of each product, so it wraps modulo 2^32.
  static I multiply(I a, I b) { return _mm256_mullo_epi32(a, b); }
  static I both(I a, I b) { return _mm256_and_si256(a, b); }
  static I shift_colour(I v) { return _mm256_slli_epi32(v, plot_colour_shift); }
  static I greater(I a, I b) { return _mm256_cmpgt_epi32(a, b); }
  static I minimum(I a, I b) { return _mm256_min_epi32(a, b); }
  // The blend takes its second operand where the mask is set, hence b before a.
  static I select(I mask, I a, I b) { return _mm256_blendv_epi8(b, a, mask); }
  static F select_single(I mask, F a, F b) { return _mm256_blendv_ps(b, a, _mm256_castsi256_ps(mask)); }
  static F keep(I mask, F v) { return _mm256_and_ps(_mm256_castsi256_ps(mask), v); }
  // Ordered comparison: a NaN on either side gives a clear mask.
  static I above(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_GT_OQ)); }
  static I below(F a, F b) { return _mm256_castps_si256(_mm256_cmp_ps(a, b, _CMP_LT_OQ)); }
  // cvtps2dq rounds by the MXCSR mode, to nearest with halves to even, as round_half_even.
  static I round(F v) { return _mm256_cvtps_epi32(v); }
  static F single(I v) { return _mm256_cvtepi32_ps(v); }
  static F times(F a, F b) { return _mm256_mul_ps(a, b); }
  // (150000 - count) / 10000 in double, rounded to single once at the end: count 0 gives 15,
  // 75,000 gives 7.5. A register holds four doubles, so the halves go separately, and
  // _mm256_set_m128 takes the high one first.
  static F fade(I counts) {
    const __m256d top = _mm256_set1_pd(150000.0), tenth = _mm256_set1_pd(10000.0);
    const __m256d low = _mm256_cvtepi32_pd(_mm256_castsi256_si128(counts));
    const __m256d high = _mm256_cvtepi32_pd(_mm256_extracti128_si256(counts, 1));
    return _mm256_set_m128(_mm256_cvtpd_ps(_mm256_div_pd(_mm256_sub_pd(top, high), tenth)),
                           _mm256_cvtpd_ps(_mm256_div_pd(_mm256_sub_pd(top, low), tenth)));
  }
};

void avx2_colours(const Colouring& how, PointColour start, const float* x, const float* y, int n,
                  PlotCode* codes, float* colors) {
  colour_lanes<Avx2Lanes>(how, start, x, y, n, codes, colors);
}

}  // namespace

// Asks the processor at run time; null sends colour_and_code to the one-by-one loop.
ColourKernel colour_kernel() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? avx2_colours : nullptr;
}
