#pragma once
// What the screen shows, in words, for those who cannot see it and for the pictures'
// Description (face.h gives it to the faces as screen_description): the parameters as the
// panel shows them and how far the figure went, from the state and the figure's tally,
// never from the pixels.
#include <cstdint>
#include <string>

#include "program/figure_tally.h"
#include "program/program_state.h"

std::string describe_program(const ProgramState& state, const FigureTally& tally);

// The rays of the finite sweep from 0 by `step` up to `limit`, the angle summed in single
// precision as the sweep sums it; -1 where the sum stops growing before the limit (the
// sweep has no end) or would take more than `most` rays.
std::int64_t finite_sweep_rays(float limit, float step, std::int64_t most = 100000000);

// A whole number with its thousands grouped: 24,276.
std::string grouped(std::int64_t number);
