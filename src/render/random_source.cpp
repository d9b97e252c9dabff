#include "render/renderer.h"

std::uint32_t random_seed = starting_random_seed;

float next_random() {
  // Modulo 2^24; unsigned 32-bit wrap-around keeps the low 24 bits exact.
  random_seed = (random_seed * 16598013u + 12820163u) & 0xFFFFFFu;
  return static_cast<float>(random_seed) / 16777216.0f;  // exact: 24 bits
}
