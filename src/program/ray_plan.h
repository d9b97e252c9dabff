#pragma once
// What the colours of a ray leave behind, found without drawing it: the random source
// after its points (a jump ahead of the sequence), the count of the fade after them.
#include <cstdint>

#include "program/renderer.h"

// The seed after `steps` steps of the random source, 0 to ray_points of them.
std::uint32_t seed_after(std::uint32_t seed, int steps);

// Whether the fade's count is one whose course over `points` points colour_after knows: a
// whole count from 0 to 2^24 in the finite sweep (where a single's sum stops growing),
// from 0 to 150,000 in the endless cycle (where the fade starts again).
bool fade_count_planned(float count, FloorRule rule);

// The colour source after `points` points coloured by choose_colour and the floor rule,
// from `start`, in the colour mode 1 (RND) or 0 (RCH, with a planned count). The colour
// itself is left as it was: the next ray sets it before reading it.
PointColour colour_after(PointColour start, float random_colors, int points, FloorRule rule);
