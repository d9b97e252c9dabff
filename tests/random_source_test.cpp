// The 24-bit random source of the RND colours.
#include <cstdint>

#include "program/renderer.h"
#include "support/screen_check.h"

TEST(RandomSource, FirstValuesFromTheStartingSeed) {
  EXPECT_EQ(starting_random_seed, 327680u);
  random_seed = starting_random_seed;
  const struct {
    std::uint32_t seed;
    double value;
  } expected[] = {{11837123, 0.7055475}, {8949370, 0.5334240}, {9722709, 0.5795186},
                  {4858052, 0.2895625},  {5065847, 0.3019480}};
  for (const auto& e : expected) {
    float value = next_random();
    EXPECT_EQ(random_seed, e.seed);
    EXPECT_EQ(value, static_cast<float>(e.seed / 16777216.0));  // exact
    EXPECT_NEAR(value, e.value, 5e-8);
  }
}

// The step is taken modulo 2^24 however large the seed; the value stays below 1.
TEST(RandomSource, StepsModulo2To24) {
  for (std::uint64_t seed : {0ull, 1ull, 327680ull, 8388608ull, 16777215ull, 12345678ull}) {
    random_seed = static_cast<std::uint32_t>(seed);
    float value = next_random();
    std::uint64_t next = (seed * 16598013ull + 12820163ull) % 16777216ull;
    EXPECT_EQ(random_seed, next) << seed;
    EXPECT_EQ(value, static_cast<float>(next / 16777216.0)) << seed;
    EXPECT_LT(value, 1.0f);
  }
}

// Nothing resets the source: a run goes on where the figure left it, and a new run of the
// program starts it afresh.
TEST(RandomSource, RunsOnAcrossFiguresAndRestartsWithTheProgram) {
  ProgramRun one = run_keys("886");
  std::uint64_t seed = 327680;
  for (int i = 0; i < 24276; ++i) seed = (seed * 16598013ull + 12820163ull) % 16777216ull;
  EXPECT_EQ(one.random_seed, seed);
  ProgramRun two = run_keys("886886");
  for (int i = 0; i < 24276; ++i) seed = (seed * 16598013ull + 12820163ull) % 16777216ull;
  EXPECT_EQ(two.random_seed, seed);
  EXPECT_EQ(run_keys("886").random_seed, one.random_seed);
}
