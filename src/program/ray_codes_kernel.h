#pragma once
// The vector kernel of colour_and_code, written once for a type of eight lanes (AVX2's one
// register, two of WebAssembly SIMD): the random source stepped in each lane by the jumps of
// 1 to 8 steps, the fade's counts as whole numbers, and each operation of choose_colour, the
// floor rule and plot_case as one IEEE operation or an exact integer one, so that the
// codes and colours are bit for bit those of the points one by one.
//
// Lanes provides: I (eight 32-bit integers) and F (eight singles); splat, splat_single,
// load, load_single, store, store_single, add, subtract, multiply (the low 32 bits), both
// (and), shift_colour (left by plot_colour_shift), greater, minimum, select and
// select_single (by a mask of all ones or zeros), keep (a single where the mask is set,
// else +0), above and below (ordered compares of singles, as masks of integers), round
// (a single below 2^22 to the nearest integer, halves to even), single (an integer to the
// nearest single), times (of singles) and fade (15 - count / 10000 from whole counts, as
// colour_rule's fading_colour).
#include <algorithm>
#include <cstdint>

#include "program/ray_codes.h"

template <typename Lanes>
void colour_lanes(const Colouring& how, PointColour start, const float* x, const float* y,
                  int n, PlotCode* codes, float* colors) {
  using I = typename Lanes::I;
  using F = typename Lanes::F;
  const bool random = how.random_colors == 1, endless = how.rule == FloorRule::endless;
  // From the table itself: Debian's clang 14 for WebAssembly, at -O2, read a struct that a
  // call returned in this loop after the next call had written over it.
  std::int32_t factors[8], offsets[8], steps[8];
  for (int j = 0; j < 8; ++j) {
    factors[j] = static_cast<std::int32_t>(seed_jumps[static_cast<std::size_t>(j + 1)].factor);
    offsets[j] = static_cast<std::int32_t>(seed_jumps[static_cast<std::size_t>(j + 1)].offset);
    steps[j] = j + 1;
  }
  const I factor = Lanes::load(factors), offset = Lanes::load(offsets), step = Lanes::load(steps);
  std::int32_t seed = static_cast<std::int32_t>(start.seed);
  std::int32_t count = random ? 0 : static_cast<std::int32_t>(start.count);
  const Viewport& v = how.viewport;
  const I left = Lanes::splat(v.left), top = Lanes::splat(v.top);
  for (int i = 0; i < n; i += 8) {
    F colour;
    if (random) {  // next_random * 14 + 1, as (14 seed + 2^24) / 2^24
      const I seeds = Lanes::both(Lanes::add(Lanes::multiply(factor, Lanes::splat(seed)), offset),
                                  Lanes::splat(0xFFFFFF));
      seed = static_cast<std::int32_t>(seed_after(static_cast<std::uint32_t>(seed), 8));
      colour = Lanes::times(
          Lanes::single(Lanes::add(Lanes::multiply(seeds, Lanes::splat(14)), Lanes::splat(1 << 24))),
          Lanes::splat_single(0x1p-24f));
    } else {  // the counts of the points, up to the cycle's turn or the sum's end
      I counts = Lanes::add(Lanes::splat(count), step);
      if (endless) {
        const I turned = Lanes::greater(counts, Lanes::splat(fade_turn));
        counts = Lanes::select(turned, Lanes::subtract(counts, Lanes::splat(fade_turn)), counts);
      } else {
        counts = Lanes::minimum(counts, Lanes::splat(largest_sum));
      }
      count = endless ? (count + 8) % fade_turn : std::min(count + 8, largest_sum);
      colour = Lanes::fade(counts);
    }
    if (!endless) {
      colour = Lanes::select_single(Lanes::below(colour, Lanes::splat_single(1)),
                                    Lanes::splat_single(15), colour);
    }
    Lanes::store_single(colors + i, colour);
    // plot_case: the colour and the place near enough to be rounded, then rounded (the
    // other lanes are rounded from +0 instead), the colour within 0 to 15, the pixel inside.
    const F px = Lanes::load_single(x + i), py = Lanes::load_single(y + i);
    I near = Lanes::both(Lanes::above(colour, Lanes::splat_single(-1)),
                         Lanes::below(colour, Lanes::splat_single(16)));
    near = Lanes::both(near, Lanes::both(Lanes::above(px, Lanes::splat_single(-graphics_width - 1)),
                                         Lanes::below(px, Lanes::splat_single(2 * graphics_width + 1))));
    near = Lanes::both(near, Lanes::both(Lanes::above(py, Lanes::splat_single(-graphics_height - 1)),
                                         Lanes::below(py, Lanes::splat_single(2 * graphics_height + 1))));
    const I c = Lanes::round(Lanes::keep(near, colour));
    const I column = Lanes::add(Lanes::round(Lanes::keep(near, px)), left);
    const I row = Lanes::add(Lanes::round(Lanes::keep(near, py)), top);
    near = Lanes::both(near, Lanes::both(Lanes::greater(c, Lanes::splat(-1)),
                                         Lanes::greater(Lanes::splat(16), c)));
    I inside = Lanes::both(Lanes::greater(column, Lanes::splat(v.left - 1)),
                           Lanes::greater(Lanes::splat(v.right + 1), column));
    inside = Lanes::both(inside, Lanes::both(Lanes::greater(row, Lanes::splat(v.top - 1)),
                                             Lanes::greater(Lanes::splat(v.bottom + 1), row)));
    const I index = Lanes::add(Lanes::multiply(row, Lanes::splat(graphics_width)), column);
    I code = Lanes::add(index, Lanes::shift_colour(c));
    code = Lanes::select(inside, code, Lanes::splat(static_cast<std::int32_t>(clipped_plot)));
    code = Lanes::select(near, code, Lanes::splat(static_cast<std::int32_t>(checked_plot)));
    Lanes::store(codes + i, code);
  }
}
