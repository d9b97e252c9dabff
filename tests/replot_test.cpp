// Re-plots of a run against the program's own screen. At 1x with dot 1 the re-plot is the
// screen, pixel for pixel. At 2x, 3x and 7x, with marks of one output pixel, every mark
// lies inside the block of a screen pixel that the program set in the mark's colour, every
// pixel the figure set shows its colour somewhere in its block, and everything beside the
// figure and its curves is the screen enlarged. The points come from an observer of the
// test's own beside the record's, from the last viewport set on. With 2 and 8 threads the
// record is the one of the program's thread alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "files/figure_record.h"
#include "files/replot_file.h"
#include "program/console.h"
#include "program/drawing_threads.h"
#include "program/renderer.h"
#include "screen/drawing_observer.h"
#include "screen/key_script.h"
#include "screen/picture.h"
#include "screen/services.h"
#include "shot/shot_drawing.h"
#include "shot/shot_replot.h"
#include "shot/shot_run.h"
#include "support/expected_screen.h"
#include "support/program_setup.h"
#include "support/screen_check.h"

namespace {

// The colours plotted into each screen pixel since the viewport was last set, a bit each.
struct Plotted {
  std::vector<std::uint16_t> colours = std::vector<std::uint16_t>(graphics_width * graphics_height);
  std::uint64_t points = 0;
};

Plotted plotted;
PlotObserver record_point = nullptr;
const DrawingObserver* record_calls = nullptr;
DrawingObserver calls;

void observe_point(float x, float y, float color, bool drawn) {
  int index = 0, c = 0;
  // Where the program sets the pixel: its own rounding, halves to even.
  if (screen.mode == ScreenMode::graphics && std::isfinite(x) && std::isfinite(y) && std::fabs(x) < 4096 &&
      std::fabs(y) < 4096 && plot_case(x, y, color, screen.viewport, index, c) == PlotCase::plotted) {
    const Viewport& v = screen.viewport;
    const int px = expected::nearest_even(x) + v.left, py = expected::nearest_even(y) + v.top;
    plotted.colours[static_cast<std::size_t>(py * graphics_width + px)] |= static_cast<std::uint16_t>(1 << c);
    ++plotted.points;
  }
  record_point(x, y, color, drawn);
}

void observe_viewport(const Viewport& v, int fill, int frame) {
  plotted = Plotted{};
  record_calls->viewport(v, fill, frame);
}

struct Replot {
  Picture screen;
  Picture picture;
  FigureRecord record;
  std::size_t items_before_merge = 0;
  std::uint64_t points = 0;
};

// Runs `run` on `threads` threads with the record of these drawing options and the test's
// observer, and gives the screen and (where `draw`) its re-plot.
Replot replot_of(const std::function<void()>& run, const DrawingWords& words, bool draw = true,
                 int threads = 1) {
  DrawingChoice choice;
  std::string error;
  EXPECT_TRUE(choose_drawing("replot.png", words, choice, error)) << error;
  const int earlier_threads = drawing_threads();
  set_drawing_threads(threads);
  ShotReplot replot;
  begin_shot_replot(replot, choice);
  record_point = plot_observer;
  record_calls = drawing_observer;
  if (record_calls) {
    calls = *record_calls;
    calls.viewport = observe_viewport;
    drawing_observer = &calls;
  }
  if (record_point) observe_plots(observe_point);
  plotted = Plotted{};
  run();
  end_shot_replot(replot);
  set_drawing_threads(earlier_threads);
  Replot r;
  r.screen = screen_picture();
  r.record = replot.record;
  r.items_before_merge = r.record.items.size();
  r.points = plotted.points;
  if (draw) r.picture = replot_picture(choice.options, r.screen, r.record);
  return r;
}

std::function<void()> keys(const std::string& script) {
  return [script] {
    KeyScript parsed = parse_key_script(script);
    ASSERT_TRUE(parsed.error.empty()) << parsed.error;
    run_scripted(parsed.keys, default_max_polls, parsed.end_after);
  };
}

// A finite sweep of the rays at 0 and at the angle that puts a point exactly on the focus:
// that point is not finite, takes plot_point's checked path, and is not drawn.
void sweep_through_focus() {
  const expected::FocusRay ray = expected::ray_through_focus();
  start_screen(12, {}, 100000000);
  set_viewport(150, 1, 638, 478, 8, 14);
  random_seed = starting_random_seed;
  ProgramState s = starting_state();
  s.focus_distance = ray.focus_distance;
  s.angle_step = ray.angle;
  s.angle_revolution = ray.angle;
  begin_figure(s);
  finite_sweep(s);
}

struct Case {
  const char* name;
  std::function<void()> run;
};

// The README's figures, and the points that are not drawn: below the viewport (the
// default figure's six), on the focus, the endless cycle through the wrap of its fade
// (colour 0 from the count 145,000), a drawing interrupted and continued.
const std::vector<Case>& figure_cases() {
  static const std::vector<Case> cases = {
      {"default", keys("886")},
      {"rch", keys("222226-4226")},
      {"other_parameters",
       keys("26--------426--------------------426--------------------426++++++++++++++++426-4226")},
      {"endless_wrap", keys("222226-426+426<after 300000>x")},
      {"focus_point", sweep_through_focus},
      {"finite_continued", keys("886<after 5000>x<after 0>S<after 9000>xS")},
      {"endless_continued", keys("2222226+426<after 5000>xS<after 30000>")},
  };
  return cases;
}

TEST(Replot, AtOneTimesWithDotOneIsTheScreen) {
  std::vector<Case> cases = figure_cases();
  cases.push_back({"start_up", keys("")});
  cases.push_back({"closing_screen", keys("86")});
  for (const Case& c : cases) {
    const Replot r = replot_of(c.run, {{"--style", "points"}});
    EXPECT_TRUE(same_picture(r.picture, r.screen, std::string("replot_1x_") + c.name)) << c.name;
  }
}

// Pixels of the re-plot near the true curves, which are not the program's pixels: the
// centre circle (radius 5 around (250, 240) of the viewport) and the ring of the monogram.
bool near_curves(int x, int y, int scale) {
  const double sx = (x + 0.5) / scale, sy = (y + 0.5) / scale;
  const double from_centre = std::hypot(sx - (150 + 250 + 0.5), sy - (1 + 240 + 0.5));
  const bool at_circle = from_centre > 3 && from_centre < 7;
  const bool at_ring = sx >= 2 && sx < 29 && sy >= 413 && sy < 434;
  return at_circle || at_ring;
}

bool in_figure(int px, int py) { return px >= 150 && px <= 638 && py >= 1 && py <= 478; }

TEST(Replot, AtWholeScalesEveryPointLiesInItsPixelsBlockAndEveryPixelShows) {
  for (const Case& c : figure_cases()) {
    for (int scale : {2, 3, 7}) {
      const std::string name = std::string(c.name) + " at " + std::to_string(scale) + "x";
      // Marks of one output pixel: each shows where its point went.
      const Replot r = replot_of(c.run, {{"--scale", std::to_string(scale)},
                                         {"--style", "points"},
                                         {"--dot", std::to_string(0.5 / scale)}});
      ASSERT_EQ(r.picture.width, 640 * scale) << name;
      std::vector<std::uint16_t> shown(graphics_width * graphics_height);
      int misplaced = 0, enlarged_wrong = 0;
      for (int y = 0; y < r.picture.height; ++y) {
        for (int x = 0; x < r.picture.width; ++x) {
          const int px = x / scale, py = y / scale;
          const std::size_t screen_at = static_cast<std::size_t>(py * graphics_width + px);
          const int colour = r.picture.colors[static_cast<std::size_t>(y) * r.picture.width + x];
          shown[screen_at] |= static_cast<std::uint16_t>(1 << colour);
          if (near_curves(x, y, scale)) continue;
          if (!in_figure(px, py)) {
            enlarged_wrong += colour != r.screen.colors[screen_at];
          } else if (colour != r.record.viewports.back().fill &&
                     !(plotted.colours[screen_at] & (1 << colour))) {
            ++misplaced;  // a mark where no point of its colour was set
          }
        }
      }
      EXPECT_EQ(misplaced, 0) << name << ": marks outside the blocks of their points";
      EXPECT_EQ(enlarged_wrong, 0) << name << ": pixels beside the figure that are not the screen's";
      int unshown = 0;
      for (int py = 1; py <= 478; ++py) {
        for (int px = 150; px <= 638; ++px) {
          const std::size_t at = static_cast<std::size_t>(py * graphics_width + px);
          if (plotted.colours[at] && !(shown[at] & (1 << r.screen.colors[at]))) ++unshown;
        }
      }
      EXPECT_EQ(unshown, 0) << name << ": pixels the figure set whose colour their block does not show";
    }
  }
}

// The points the record keeps are those the program drew, the same whether a drawing is
// interrupted or not; in rays, a finite sweep continued in the middle of a ray goes on
// with the same ray.
TEST(Replot, AnInterruptedAndContinuedDrawingReplotsThePointsItPlotted) {
  const DrawingWords rays = {{"--style", "points"}, {"--rays", ""}};
  const Replot whole = replot_of(keys("886"), rays);
  const Replot continued = replot_of(keys("886<after 5000>x<after 0>S<after 9000>xS"), rays);
  auto marks_of = [](const FigureRecord& record) {
    std::vector<std::uint64_t> marks;
    for (const FigureItem& item : record.items) {
      if (item.kind == FigureItemKind::mark) marks.push_back(std::uint64_t{item.value} << 8 | item.color | item.ray_start << 4);
    }
    return marks;
  };
  EXPECT_EQ(whole.record.points, 24270u);  // 24,276 less the six below the viewport
  EXPECT_EQ(continued.record.points, whole.record.points);
  EXPECT_TRUE(marks_of(whole.record) == marks_of(continued.record));
  auto rays_of = [](const FigureRecord& record) {
    return std::count_if(record.items.begin(), record.items.end(), [](const FigureItem& item) {
      return item.kind == FigureItemKind::mark && item.ray_start;
    });
  };
  EXPECT_EQ(rays_of(whole.record), 102);

  // The endless cycle goes on at the next ray: the record holds what was plotted.
  const Replot endless = replot_of(keys("2222226+426<after 5000>xS<after 30000>"), {{"--style", "points"}});
  EXPECT_EQ(endless.record.points, endless.points);
  EXPECT_GT(endless.points, 30000u);
}

// The record of a run is the same with any number of threads: the same marks in the same
// order, the same rays, glyphs, ellipses and viewports, so the same re-plot (drawn from the
// record and the screen alone); the screen is the same too.
TEST(ReplotThreads, TheRecordIsTheSameWithAnyNumberOfThreads) {
  const DrawingWords rays = {{"--scale", "3"}, {"--style", "points"}, {"--rays", ""}};
  auto same_items = [](const FigureRecord& a, const FigureRecord& b) {
    return a.items.size() == b.items.size() &&
           std::equal(a.items.begin(), a.items.end(), b.items.begin(), [](const FigureItem& x, const FigureItem& y) {
             return x.kind == y.kind && x.color == y.color && x.ray_start == y.ray_start && x.value == y.value;
           });
  };
  for (const Case& c : figure_cases()) {
    const Replot alone = replot_of(c.run, rays, false);
    ASSERT_GT(alone.record.points, 0u) << c.name;
    for (int threads : {2, 8}) {
      const std::string name = std::string(c.name) + " on " + std::to_string(threads) + " threads";
      const Replot team = replot_of(c.run, rays, false, threads);
      EXPECT_EQ(team.points, alone.points) << name;
      EXPECT_EQ(team.record.points, alone.record.points) << name;
      EXPECT_TRUE(same_items(team.record, alone.record)) << name;
      EXPECT_EQ(team.record.ellipses.size(), alone.record.ellipses.size()) << name;
      EXPECT_EQ(team.record.viewports.size(), alone.record.viewports.size()) << name;
      EXPECT_TRUE(same_picture(team.screen, alone.screen, "replot_threads_" + std::string(c.name))) << name;
    }
  }
}

// However long the drawing, the record holds at most about twice the output pixels of the
// figure; the marks kept are one a pixel.
TEST(Replot, TheRecordOfALongDrawingStaysBounded) {
  const Replot r = replot_of(keys("2222226+426<after 3000000>"), {{"--style", "points"}});
  EXPECT_GT(r.record.points, 2900000u);
  const std::uint64_t figure_pixels = 489 * 478;
  EXPECT_LE(mark_count(r.record), figure_pixels);
  EXPECT_LE(r.items_before_merge, std::max<std::uint64_t>(2 * figure_pixels + 4096, std::uint64_t{1} << 20));
  EXPECT_TRUE(same_picture(r.picture, r.screen, "replot_long"));

  // Rays keep their points in order, the earliest rays dropped whole past the budget.
  Replot rays = replot_of(keys("2222226+426<after 4500000>"), {{"--style", "points"}, {"--rays", ""}}, false);
  EXPECT_LE(rays.items_before_merge, 2 * ray_vertex_budget + (std::uint64_t{1} << 20));
  keep_ray_budget(rays.record);
  EXPECT_LE(mark_count(rays.record), ray_vertex_budget);
  EXPECT_GT(rays.record.rays_dropped, 0u);
  const auto first = std::find_if(rays.record.items.begin(), rays.record.items.end(),
                                  [](const FigureItem& item) { return item.kind == FigureItemKind::mark; });
  ASSERT_NE(first, rays.record.items.end());
  EXPECT_TRUE(first->ray_start) << "the points kept begin with a whole ray";
}

}  // namespace
