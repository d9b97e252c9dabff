// The whole point computation of the program (fast path with its fallback) against an
// MPFR evaluation of the rule, field by field, on points spread over angles 0 to
// 2,000,000, focus distances 0 to 500 and angle steps 0.001 to 1, each ray with all its
// radii 1 to 238 and each next angle the single-precision sum that the sweeps make. Also
// the two colour formulas for every value they can take. Prints the counts and exits 1 on
// any difference.
//
//   point_rule_check [POINTS] [THREADS]      (POINTS defaults to 100,000,000)
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "numeric/colour_rule.h"
#include "numeric/drawn_cases.h"
#include "numeric/point_rule.h"
#include "support/mpfr_rule.h"

namespace {

constexpr int rays_per_chunk = 8;
constexpr std::int64_t chunk_points = rays_per_chunk * 238;

using mpfr_check::Numbers;  // splitmix64: the same numbers on every machine

struct Tally {
  std::int64_t points = 0, slow = 0;
  std::int64_t field_differences[5] = {};
  std::int64_t differing_points = 0;
  void add(const Tally& t) {
    points += t.points;
    slow += t.slow;
    differing_points += t.differing_points;
    for (int i = 0; i < 5; ++i) field_differences[i] += t.field_differences[i];
  }
};

// Chunk i: one figure, one step and a start angle, then rays_per_chunk rays.
void check_chunk(std::int64_t chunk, mpfr_rule::Scratch& scratch, Tally& tally) {
  Numbers n{static_cast<std::uint64_t>(chunk) * 0x2545F4914F6CDD1Dull + 1};
  numeric::PointFigure figure{250, 240, 0};
  // As the editors set it (a multiple of 5) or any single in range.
  figure.focus_distance = n.below(2) == 0 ? static_cast<float>(5 * n.below(101))
                                          : static_cast<float>(500 * n.uniform());
  const float step = n.below(2) == 0 ? static_cast<float>(0.001 * (1 + n.below(1000)))
                                     : static_cast<float>(0.001 + 0.999 * n.uniform());
  float angle = n.below(50) == 0 ? 0.0f : static_cast<float>(2000000 * n.uniform());
  if (n.below(10) == 0) angle = static_cast<float>(2000 * n.uniform());  // the first turns
  for (int ray = 0; ray < rays_per_chunk; ++ray, angle = angle + step) {
    const numeric::RayAim aim = numeric::aim(angle);
    for (int first = 1; first <= 238; first += numeric::batch_points) {
      float radii[numeric::batch_points];
      int count = 0;
      for (int r = first; r <= 238 && count < numeric::batch_points; ++r) {
        radii[count++] = static_cast<float>(r);
      }
      numeric::PointBatch batch;
      tally.slow += numeric::compute_points(figure, aim, radii, count, batch);
      for (int i = 0; i < count; ++i) {
        const numeric::PointFields got_i = batch.at(i);
        const numeric::PointFields want = mpfr_rule::point(scratch, figure, angle, radii[i]);
        const bool d[5] = {!mpfr_rule::same_single(got_i.point_y, want.point_y),
                           !mpfr_rule::same_single(got_i.point_x, want.point_x),
                           !mpfr_rule::same_single(got_i.distance_to_focus, want.distance_to_focus),
                           !mpfr_rule::same_single(got_i.bend, want.bend),
                           !mpfr_rule::same_single(got_i.bent_angle, want.bent_angle)};
        bool any = false;
        for (int k = 0; k < 5; ++k) {
          tally.field_differences[k] += d[k];
          any = any || d[k];
        }
        if (any && tally.differing_points++ < 5) {
          std::printf("difference: F %.9g A %.9g r %g: y %.9g/%.9g x %.9g/%.9g D %.9g/%.9g "
                      "bend %.9g/%.9g bent %.9g/%.9g (program/MPFR)\n",
                      figure.focus_distance, angle, radii[i], got_i.point_y, want.point_y,
                      got_i.point_x, want.point_x, got_i.distance_to_focus,
                      want.distance_to_focus, got_i.bend, want.bend, got_i.bent_angle,
                      want.bent_angle);
        }
        ++tally.points;
      }
    }
  }
}

// The colour formulas of choose_point_color, as the program computes them, against MPFR:
// every random value k / 2^24 (RND) and every count 1 to 2^24 (RCH).
std::int64_t colour_differences(int part, int parts) {
  mpfr_t x, y;
  mpfr_init2(x, mpfr_rule::extended_bits);
  mpfr_init2(y, mpfr_rule::extended_bits);
  std::int64_t differences = 0;
  for (std::uint32_t k = static_cast<std::uint32_t>(part); k < (1u << 24); k += parts) {
    const float random = static_cast<float>(k) / 16777216.0f;
    const float rnd = numeric::random_colour(k);
    mpfr_set_flt(x, random, MPFR_RNDN);
    mpfr_mul_ui(x, x, 14, MPFR_RNDN);
    mpfr_add_ui(x, x, 1, MPFR_RNDN);
    differences += !mpfr_rule::same_single(rnd, mpfr_get_flt(x, MPFR_RNDN));
    const float count = static_cast<float>(k + 1);
    const float rch = numeric::fading_colour(count);
    mpfr_set_flt(x, count, MPFR_RNDN);
    mpfr_div_ui(x, x, 10000, MPFR_RNDN);
    mpfr_ui_sub(y, 15, x, MPFR_RNDN);
    differences += !mpfr_rule::same_single(rch, mpfr_get_flt(y, MPFR_RNDN));
  }
  mpfr_clear(x);
  mpfr_clear(y);
  return differences;
}

}  // namespace

int main(int argc, char** argv) {
  std::int64_t wanted = argc > 1 ? std::atoll(argv[1]) : 100000000;
  if (std::getenv("VORELINT_SANITIZED")) wanted /= 5;  // each operation many times slower
  int threads = argc > 2 ? std::atoi(argv[2]) : static_cast<int>(std::thread::hardware_concurrency());
  if (threads < 1) threads = 1;
  if (threads > 8) threads = 8;
  const std::int64_t chunks = (wanted + chunk_points - 1) / chunk_points;
  std::atomic<std::int64_t> next_chunk{0};
  std::vector<Tally> tallies(threads);
  std::vector<std::int64_t> colours(threads);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      mpfr_rule::Scratch scratch;
      for (std::int64_t c; (c = next_chunk++) < chunks;) check_chunk(c, scratch, tallies[t]);
      colours[t] = colour_differences(t, threads);
      mpfr_free_cache();
    });
  }
  for (auto& w : workers) w.join();
  Tally total;
  std::int64_t colour_total = 0;
  for (int t = 0; t < threads; ++t) {
    total.add(tallies[t]);
    colour_total += colours[t];
  }
  std::printf("fast path: %s\n", numeric::fast_path_name());
  std::printf("points: %lld, through the slow path: %lld (%.2e)\n",
              static_cast<long long>(total.points), static_cast<long long>(total.slow),
              total.points ? static_cast<double>(total.slow) / static_cast<double>(total.points) : 0.0);
  std::printf("differences from MPFR: %lld points; point_y %lld, point_x %lld, "
              "distance_to_focus %lld, bend %lld, bent_angle %lld\n",
              static_cast<long long>(total.differing_points),
              static_cast<long long>(total.field_differences[0]),
              static_cast<long long>(total.field_differences[1]),
              static_cast<long long>(total.field_differences[2]),
              static_cast<long long>(total.field_differences[3]),
              static_cast<long long>(total.field_differences[4]));
  std::printf("colour values: %d checked, %lld differences\n", 2 << 24,
              static_cast<long long>(colour_total));
  const bool passed = total.differing_points == 0 && colour_total == 0;
  std::printf("%d passed, %d failed\n", passed ? 1 : 0, passed ? 0 : 1);
  return passed ? 0 : 1;
}
