#pragma once
// The colours of a ray's points and their plot codes: choose_colour and the sweep's floor
// rule from the colour source where the ray starts, then plot_code for the viewport, point
// after point. Eight points at a time with AVX2 or WebAssembly SIMD, bit for bit the same
// codes and colours, for the random colours and for a fade whose count is planned; the
// other colour sources point by point.
#include "program/renderer.h"
#include "screen/services.h"

// How the points of a sweep are coloured and where they are plotted.
struct Colouring {
  FloorRule rule = FloorRule::finite;
  float random_colors = 0;
  Viewport viewport;
};

// The colours and codes of n points at (x[i], y[i]). The arrays reach n rounded up to 8.
void colour_and_code(const Colouring& how, PointColour start, const float* x, const float* y,
                     int n, PlotCode* codes, float* colors);
// The same for the points one by one: the vector kernels' reference.
void colour_and_code_one_by_one(const Colouring& how, PointColour start, const float* x,
                                const float* y, int n, PlotCode* codes, float* colors);

using ColourKernel = void (*)(const Colouring&, PointColour, const float*, const float*, int,
                              PlotCode*, float*);
// The vector kernel of this build and processor (AVX2, WebAssembly SIMD), else null; it
// takes the random colours, and a fade whose count fade_count_planned knows.
ColourKernel colour_kernel();

// Whether the fade's count is one whose course over a ray is known without drawing it: a
// whole count from 0 to 2^24 in the finite sweep (where a single's sum stops growing),
// from 0 to 150,000 in the endless cycle (where the fade starts again).
bool fade_count_planned(float count, FloorRule rule);
// One more than the last count of the endless cycle's fade: its count 150,001 has a colour
// below 0 and starts the fade again at 0.
constexpr int fade_turn = 150001;
constexpr int largest_sum = 16777216;  // 2^24, which a single's + 1 no longer moves
