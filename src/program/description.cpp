/*
 * Turns the program's state and the figure's tally into one or two English sentences.
 * describe_program puts the parameters first, then chooses the second sentence by screen mode and
 * phase, leaving a begun figure to progress. For a finite sweep, progress also needs the total of
 * rays, which finite_sweep_rays gets by repeating the sweep's additions and sweep_rays keeps
 * between calls.
 */
#include "program/description.h"

#include "program/console.h"
#include "program/renderer.h"
#include "screen/number_text.h"
#include "screen/screen.h"

namespace {

// The number as the panel prints it, without its blanks.
std::string shown(float value) {
  std::string text = number_text(value);
  const std::size_t first = text.find_first_not_of(' ');
  const std::size_t last = text.find_last_not_of(' ');
  // A text of blanks alone, or an empty one, has no first character to cut from and is returned as
  // it is.
  return first == std::string::npos ? text : text.substr(first, last - first + 1);
}

std::string parameters(const ProgramState& s) {
  return "Color border " + shown(s.border_color) + ", Internal color " + shown(s.internal_color) +
         ", Angle's step " + shown(shown_angle_step(s)) + ", Focus distance " +
         shown(s.focus_distance) + ", Angle revolution " + shown(shown_angle_revolution(s)) +
         ", colours " + std::string(s.curve_colors_text.view()) + ", endless cycle " +
         (s.endless_cycle == 1 ? "on" : "off");
}

std::string points_text(std::int64_t points) {
  return grouped(points) + (points == 1 ? " point" : " points");
}

std::string rays_text(std::int64_t rays) { return grouped(rays) + (rays == 1 ? " ray" : " rays"); }

// The rays of the sweep being described, counted once for its limit and step (a sweep
// of tens of millions of rays, which the step's editor allows, takes tens of milliseconds
// to count, and the page describes a drawing every second).
std::int64_t sweep_rays(float limit, float step) {
  static struct {
    float limit = -1, step = 0;
    std::int64_t rays = 0;
  } counted;
  // One sweep is remembered, so a changed limit or step replaces the count.
  if (limit != counted.limit || step != counted.step) counted = {limit, step, finite_sweep_rays(limit, step)};
  return counted.rays;
}

// "ray 51 of 102", or of a sweep without end "ray 51".
std::string finite_place(const ProgramState& s, const FigureTally& t) {
  const std::int64_t total = sweep_rays(s.sweep_limit, s.sweep_step);
  const std::string ray = "ray " + grouped(figure_rays(t));
  return total < 0 ? ray + " of a sweep without end" : ray + " of " + grouped(total);
}

// Phase none must be dealt with by the caller: here it would fall to a default and be told as a
// stopped cycle or a whole figure.
std::string progress(const ProgramState& s, const FigureTally& t) {
  const std::string points = points_text(figure_points(t));
  if (t.endless) {
    const std::string so_far = rays_text(figure_rays(t)) + ", " + points;
    switch (t.phase) {
      case FigurePhase::drawing: return "The endless cycle is being drawn: " + so_far + " so far.";
      case FigurePhase::interrupted:
        return "The endless cycle waits at the prompt CONTINUA (S/N) after " + so_far + ".";
      default: return "The endless cycle was stopped after " + so_far + ".";
    }
  }
  switch (t.phase) {
    case FigurePhase::drawing:
      return "The figure is being drawn: " + finite_place(s, t) + ", " + points + " so far.";
    case FigurePhase::interrupted:
      return "The figure waits at the prompt CONTINUA (S/N) at " + finite_place(s, t) + ", after " +
             points + ".";
    case FigurePhase::stopped:
      return "The figure was stopped at " + finite_place(s, t) + ", after " + points + ".";
    default: return "The figure is drawn whole: " + rays_text(figure_rays(t)) + ", " + points + ".";
  }
}

}  // namespace

std::string grouped(std::int64_t number) {
  std::string digits = std::to_string(number < 0 ? -number : number);
  // Commas go in from the right, so that each insertion leaves the positions still to come
  // unmoved: 1234567 takes one at 4, then at 1, giving 1,234,567. The size is made signed because
  // two digits give -1, which ends the loop at once.
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return number < 0 ? "-" + digits : digits;
}

std::int64_t finite_sweep_rays(float limit, float step, std::int64_t most) {
  std::int64_t rays = 0;
  for (float angle = 0; angle_in_sweep(angle, limit, step); ++rays) {
    const float next = angle + step;
    // In single precision a small step can vanish in the sum: 16777216 + 1 gives 16777216 again,
    // and the loop would never end. A step of 0 stops here on the first ray. A sweep of exactly
    // `most` rays is still counted, since the limit is tested first.
    if (next == angle || rays == most) return -1;
    angle = next;
  }
  return rays;
}

std::string describe_program(const ProgramState& state, const FigureTally& tally) {
  const std::string figure = "vorelint's bent rays with " + parameters(state) + ".";
  // The mode is tested before the tally, so the closing screen is reported whatever phase the
  // tally holds.
  if (screen.mode == ScreenMode::text) return figure + " QUIT has shown the closing screen.";
  if (tally.phase == FigurePhase::none) return figure + " The viewport holds no figure.";
  return figure + " " + progress(state, tally);
}
