#include "program/figure_tally.h"

#include "program/layout.h"
#include "screen/keyboard.h"

FigureTally figure_tally;

namespace {

// Every ray has its points, each polled after it is plotted: a stretch of rays begun at
// radius 1 has begun as many rays as its polls fill, the last one perhaps in part.
std::int64_t rays_of(std::int64_t polls) { return (polls + ray_points - 1) / ray_points; }

}  // namespace

void tally_viewport_set() { figure_tally = FigureTally{}; }

void tally_figure_begun(bool endless) {
  const std::int64_t now = polls_so_far();
  figure_tally = FigureTally{FigurePhase::drawing, endless, now, now, 0};
}

void tally_prompt() {
  if (figure_tally.phase == FigurePhase::drawing) figure_tally.phase = FigurePhase::interrupted;
}

void tally_answer(bool stop) {
  FigureTally& t = figure_tally;
  if (t.phase != FigurePhase::interrupted) return;
  t.phase = stop ? FigurePhase::stopped : FigurePhase::drawing;
  if (stop || !t.endless) return;
  const std::int64_t now = polls_so_far();
  t.rays_before += rays_of(now - t.stretch_poll);
  t.stretch_poll = now;
}

void tally_figure_whole() { figure_tally.phase = FigurePhase::whole; }

std::int64_t figure_points(const FigureTally& tally) {
  if (tally.phase == FigurePhase::none) return 0;
  return polls_so_far() - tally.first_poll;
}

std::int64_t figure_rays(const FigureTally& tally) {
  if (tally.phase == FigurePhase::none) return 0;
  if (!tally.endless) return rays_of(figure_points(tally));
  return tally.rays_before + rays_of(polls_so_far() - tally.stretch_poll);
}
