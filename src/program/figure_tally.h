#pragma once
// How far the figure in the viewport went, for the words that say what the screen shows
// (description.h): kept beside the state at the figure's start, at the prompt and at its
// end, from the polls the keyboard counts (one a point), never in the sweeps' loops.
#include <cstdint>

enum class FigurePhase { none, drawing, interrupted, stopped, whole };

struct FigureTally {
  FigurePhase phase = FigurePhase::none;
  bool endless = false;
  std::int64_t first_poll = 0;  // the run's polls when the figure began
  // The endless cycle goes on at a new ray after the prompt: the polls when its current
  // stretch of rays began, and the rays of the stretches before.
  std::int64_t stretch_poll = 0;
  std::int64_t rays_before = 0;
};

// The run's one tally, like the random source beside the state.
extern FigureTally figure_tally;

void tally_viewport_set();  // the figure erased
void tally_figure_begun(bool endless);
void tally_prompt();
void tally_answer(bool stop);
void tally_figure_whole();

// The points drawn in the figure so far, and the rays begun.
std::int64_t figure_points(const FigureTally& tally);
std::int64_t figure_rays(const FigureTally& tally);
