// The colour kernel in WebAssembly SIMD: eight lanes in two vectors of four.
#include <wasm_simd128.h>

#include "program/ray_codes_kernel.h"

namespace {

// Eight lanes as two registers: lanes 0 to 3 in low, 4 to 7 in high. Integers, singles and masks
// all share this type, so the compiler won't catch a mix-up; the operation applied decides how the
// bits are read.
struct Pair {
  v128_t low, high;
};

template <typename Op>
Pair each(Pair a, Pair b, Op op) {
  return {op(a.low, b.low), op(a.high, b.high)};
}

struct Simd128Lanes {
  using I = Pair;
  using F = Pair;
  static I splat(std::int32_t v) { return {wasm_i32x4_splat(v), wasm_i32x4_splat(v)}; }
  static F splat_single(float v) { return {wasm_f32x4_splat(v), wasm_f32x4_splat(v)}; }
  static I load(const std::int32_t* v) { return {wasm_v128_load(v), wasm_v128_load(v + 4)}; }
  static F load_single(const float* v) { return {wasm_v128_load(v), wasm_v128_load(v + 4)}; }
  // The second half goes four elements on, which is 16 bytes only while a PlotCode is 32 bits
  // wide.
  static void store(PlotCode* to, I v) {
    wasm_v128_store(to, v.low);
    wasm_v128_store(to + 4, v.high);
  }
  static void store_single(float* to, F v) {
    wasm_v128_store(to, v.low);
    wasm_v128_store(to + 4, v.high);
  }
  static I add(I a, I b) { return each(a, b, wasm_i32x4_add); }
  static I subtract(I a, I b) { return each(a, b, wasm_i32x4_sub); }
  static I multiply(I a, I b) { return each(a, b, wasm_i32x4_mul); }
  static I both(I a, I b) { return each(a, b, wasm_v128_and); }
  static I shift_colour(I v) {
    return {wasm_i32x4_shl(v.low, plot_colour_shift), wasm_i32x4_shl(v.high, plot_colour_shift)};
  }
  static I greater(I a, I b) { return each(a, b, wasm_i32x4_gt); }
  static I minimum(I a, I b) { return each(a, b, wasm_i32x4_min); }
  // Chosen bit by bit, so a lane comes whole from a or b only if its mask is all ones or all
  // zeros.
  static I select(I mask, I a, I b) {
    return {wasm_v128_bitselect(a.low, b.low, mask.low), wasm_v128_bitselect(a.high, b.high, mask.high)};
  }
  static F select_single(I mask, F a, F b) { return select(mask, a, b); }
  static F keep(I mask, F v) { return each(mask, v, wasm_v128_and); }
  // A NaN compares false here and in below, so the kernel gives such a point checked_plot.
  static I above(F a, F b) { return each(a, b, wasm_f32x4_gt); }
  static I below(F a, F b) { return each(a, b, wasm_f32x4_lt); }
  // The kernel rounds singles below 2^22 only: their sum with 1.5 * 2^23 lies where the
  // singles are the integers, so it is rounded to the nearest one, halves to even (as
  // 1.5 * 2^23 is even), and its bits less those of 1.5 * 2^23 are that integer.
  static v128_t round4(v128_t v) {
    // For 2.5 the sum 12582914.5 rounds to the even 12582914, and the bits differ by 2; for -1
    // they differ by -1.
    const v128_t shifter = wasm_f32x4_splat(0x1.8p23f);
    return wasm_i32x4_sub(wasm_f32x4_add(v, shifter), shifter);
  }
  static I round(F v) { return {round4(v.low), round4(v.high)}; }
  static F single(I v) { return {wasm_f32x4_convert_i32x4(v.low), wasm_f32x4_convert_i32x4(v.high)}; }
  static F times(F a, F b) { return each(a, b, wasm_f32x4_mul); }
  // A register holds two doubles, so the counts go in two halves, the upper pair shuffled down
  // first. Each demotion leaves its results in lanes 0 and 1, which the last shuffle joins in
  // order. A count of 10000 gives 14.
  static v128_t fade4(v128_t counts) {
    const v128_t top = wasm_f64x2_splat(150000.0), tenth = wasm_f64x2_splat(10000.0);
    const v128_t low = wasm_f64x2_convert_low_i32x4(counts);
    const v128_t high = wasm_f64x2_convert_low_i32x4(wasm_i32x4_shuffle(counts, counts, 2, 3, 2, 3));
    const v128_t a = wasm_f32x4_demote_f64x2_zero(wasm_f64x2_div(wasm_f64x2_sub(top, low), tenth));
    const v128_t b = wasm_f32x4_demote_f64x2_zero(wasm_f64x2_div(wasm_f64x2_sub(top, high), tenth));
    return wasm_i32x4_shuffle(a, b, 0, 1, 4, 5);
  }
  static F fade(I counts) { return {fade4(counts.low), fade4(counts.high)}; }
};

// Works in whole eights: with n = 10 it reads and writes 16 elements, so all four arrays need room
// up to the next multiple of eight.
void simd128_colours(const Colouring& how, PointColour start, const float* x, const float* y,
                     int n, PlotCode* codes, float* colors) {
  colour_lanes<Simd128Lanes>(how, start, x, y, n, codes, colors);
}

}  // namespace

ColourKernel colour_kernel() { return simd128_colours; }
