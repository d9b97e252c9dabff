/*
 * Defines the one seed that next_random and colour_point both advance.
 */
#include "program/renderer.h"

std::uint32_t random_seed = starting_random_seed;
