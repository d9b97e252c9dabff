// The graphics viewport: its fill and the frame one pixel outside it, coordinates relative
// to its top-left corner, and the clipping of points outside it.
#include <cmath>
#include <limits>
#include <ostream>

#include "faces/memory/memory_face.h"
#include "screen/picture.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "support/screen_check.h"

namespace {

// Corners in screen coordinates, both inclusive: 300 to 301 across is two pixels wide. The last
// two members are colour numbers.
struct Corners {
  int x1, y1, x2, y2, fill, frame;
};

// The screen that a viewport alone gives on a black screen: fill inside, frame on the
// outline one pixel outside, where that outline lies on the screen.
Picture viewport_picture(const Corners& v) {
  Picture picture;
  picture.width = graphics_width;
  picture.height = graphics_height;
  picture.colors.assign(static_cast<std::size_t>(graphics_width) * graphics_height, 0);
  for (int y = 0; y < graphics_height; ++y) {
    for (int x = 0; x < graphics_width; ++x) {
      bool inside = x >= v.x1 && x <= v.x2 && y >= v.y1 && y <= v.y2;
      // The rectangle grown by one pixel on each side, corners included. For (300, 200) to (301,
      // 200) it is 4 x 3 pixels, 2 of them fill and 10 frame.
      bool within_outline = x >= v.x1 - 1 && x <= v.x2 + 1 && y >= v.y1 - 1 && y <= v.y2 + 1;
      // Inside must be tested first, since every inside pixel also lies within the outline. Frame
      // pixels off the screen are never visited, so the viewport (0, 0) to (0, 0) keeps just three
      // of them.
      int color = inside ? v.fill : within_outline ? v.frame : 0;
      picture.colors[static_cast<std::size_t>(y) * graphics_width + x] =
          static_cast<std::uint8_t>(color);
    }
  }
  return picture;
}

// The screen is shared by all tests, so each one resets it before choosing the graphics mode;
// otherwise pixels or a viewport from an earlier test could remain.
void start_graphics() {
  start_memory_face({}, 1000);
  reset_screen();
  set_screen_mode(12);
}

void apply(const Corners& v) {
  set_viewport(static_cast<float>(v.x1), static_cast<float>(v.y1), static_cast<float>(v.x2),
               static_cast<float>(v.y2), static_cast<float>(v.fill),
               static_cast<float>(v.frame));
}

// The largest frame that fits at the right, top and bottom: it falls on column 639 and rows 0 and
// 479, the screen's own edges.
constexpr Corners program_viewport{150, 1, 638, 478, 8, 14};

// GoogleTest finds this by argument-dependent lookup and names the failing parameter with it
// instead of dumping its bytes.
void PrintTo(const Corners& v, std::ostream* out) {
  *out << "(" << v.x1 << ", " << v.y1 << ") to (" << v.x2 << ", " << v.y2 << ")";
}

class SetViewport : public ::testing::TestWithParam<Corners> {
 protected:
  void SetUp() override { start_graphics(); }
};

// The whole screen is compared, so a stray pixel far from the viewport fails as well as a wrong
// fill or frame.
TEST_P(SetViewport, FillsInsideAndFramesOnePixelOutside) {
  apply(GetParam());
  EXPECT_TRUE(same_picture(screen_picture(), viewport_picture(GetParam()), "viewport"));
}

INSTANTIATE_TEST_SUITE_P(
    Corners, SetViewport,
    ::testing::Values(program_viewport,
                      Corners{0, 0, 639, 479, 5, 6},  // the frame lies wholly off the screen
                      Corners{0, 0, 0, 0, 2, 4},      // one pixel in the corner
                      Corners{300, 200, 301, 200, 1, 15}));

TEST(SetViewportAgain, TakesScreenCoordinatesNotRelativeOnes) {
  start_graphics();
  apply(program_viewport);
  // The same corners in other colours. Taken relative to the first viewport, 150, 1 would land at
  // 300, 2 and leave the old colours showing.
  Corners second{150, 1, 638, 478, 2, 5};
  apply(second);
  EXPECT_TRUE(same_picture(screen_picture(), viewport_picture(second), "viewport-again"));
}

TEST(SetViewportCorners, OutlineOfTheProgramViewport) {
  start_graphics();
  apply(program_viewport);
  // Frame on columns 149 and 639 and rows 0 and 479, the corners included.
  for (auto [x, y] : {std::pair{149, 0}, {639, 0}, {149, 479}, {639, 479}, {149, 240},
                      {639, 240}, {400, 0}, {400, 479}}) {
    EXPECT_EQ(pixel_at(x, y), 14) << x << ", " << y;
  }
  for (auto [x, y] : {std::pair{150, 1}, {638, 1}, {150, 478}, {638, 478}}) {
    EXPECT_EQ(pixel_at(x, y), 8) << x << ", " << y;
  }
  // Two pixels left of the fill the screen is still black: the frame is one pixel thick.
  EXPECT_EQ(pixel_at(148, 240), 0);
}

// The point is given relative to the viewport, the expected pixel in screen coordinates.
struct PointCase {
  const char* what;
  float x, y;
  int screen_x, screen_y;  // -1: nothing drawn
};

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

const PointCase point_cases[] = {
    {"origin is the viewport's corner", 0, 0, 150, 1},
    {"last pixel inside", 488, 477, 638, 478},
    {"halves round to even (down)", 100.5f, 50.5f, 250, 51},
    {"halves round to even (up)", 101.5f, 51.5f, 252, 53},
    {"minus a half rounds to zero", -0.5f, -0.5f, 150, 1},
    {"just left of the viewport", -0.6f, 0, -1, -1},
    {"left of the viewport", -1, 10, -1, -1},
    {"above the viewport", 10, -1, -1, -1},
    {"right of the viewport, on the frame", 489, 0, -1, -1},
    {"below the viewport, on the frame (screen row 479)", 0, 478, -1, -1},
    {"below the viewport, on the screen", 10, 477.6f, -1, -1},
    {"not a number across", nan, 10, -1, -1},
    {"not a number down", 10, nan, -1, -1},
    {"infinite", inf, 0, -1, -1},
    {"minus infinite", 0, -inf, -1, -1},
    {"huge", 1e30f, 1e30f, -1, -1},
    {"beyond any integer", 3e9f, 5, -1, -1},
    {"hugely negative", -1e30f, 5, -1, -1},
};

void PrintTo(const PointCase& c, std::ostream* out) { *out << c.what; }

class PlotPoint : public ::testing::TestWithParam<PointCase> {
 protected:
  void SetUp() override {
    start_graphics();
    apply(program_viewport);
  }
};

TEST_P(PlotPoint, DrawsRelativeToTheViewportAndOnlyInsideIt) {
  const PointCase& c = GetParam();
  // Colour 3 differs from the fill 8, the frame 14 and the black around them, so a misplaced point
  // shows wherever it lands.
  plot_point(c.x, c.y, 3);
  Picture expected = viewport_picture(program_viewport);
  // For a clipped point the expected picture stays the bare viewport, which also proves the frame
  // is not drawn over.
  if (c.screen_x >= 0) {
    expected.colors[static_cast<std::size_t>(c.screen_y) * graphics_width + c.screen_x] = 3;
  }
  EXPECT_TRUE(same_picture(screen_picture(), expected, "plot-point")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Points, PlotPoint, ::testing::ValuesIn(point_cases));

TEST(PlotPointWithoutViewport, UsesScreenCoordinates) {
  start_graphics();
  plot_point(0, 0, 9);
  plot_point(639, 479, 10);
  // One column past the right edge. Stored row by row without clipping, it would show up at column
  // 0 of row 1.
  plot_point(640, 0, 11);
  // Fill and frame 0 over the full screen give an all-black picture to put the two visible points
  // on.
  Picture expected = viewport_picture(Corners{0, 0, 639, 479, 0, 0});
  expected.colors[0] = 9;
  expected.colors.back() = 10;
  EXPECT_TRUE(same_picture(screen_picture(), expected, "plot-point-screen"));
}

}  // namespace
