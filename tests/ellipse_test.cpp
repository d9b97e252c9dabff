// Ellipses by the midpoint method with the aspect rule: k = aspect (or its inverse above 1)
// to the nearest 1/256, the scaled offsets rounded halves up.
#include <cmath>
#include <ostream>
#include <set>
#include <utility>

#include "screen/picture.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "support/program_setup.h"
#include "support/screen_check.h"

namespace {

using Offsets = std::set<std::pair<int, int>>;  // (across, down) from the centre

// The midpoint rule, worked step by step: at each (x, y) the offsets (x, k*y) and (y, k*x),
// k scaling the down offsets, or the across offsets when the aspect is above 1.
Offsets midpoint_offsets(int r, double aspect) {
  bool wide = aspect > 1;
  double k = std::round(256 * (wide ? 1 / aspect : aspect)) / 256;
  auto scale = [k](int v) { return static_cast<int>(std::floor(k * v + 0.5)); };
  Offsets quarter;
  int x = 0, y = r, d = 1 - r;
  while (true) {
    for (auto [a, b] : {std::pair{x, y}, {y, x}}) {
      quarter.insert(wide ? std::pair{scale(a), b} : std::pair{a, scale(b)});
    }
    if (!(x < y)) break;
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      y -= 1;
    }
    x += 1;
  }
  return quarter;
}

// The four mirror images of each offset.
Offsets mirrored(const Offsets& quarter) {
  Offsets all;
  for (auto [h, v] : quarter) {
    for (int sx : {-1, 1}) {
      for (int sy : {-1, 1}) all.insert({sx * h, sy * v});
    }
  }
  return all;
}

Picture black_screen() {
  Picture picture;
  picture.width = graphics_width;
  picture.height = graphics_height;
  picture.colors.assign(static_cast<std::size_t>(graphics_width) * graphics_height, 0);
  return picture;
}

void put(Picture& picture, int x, int y, int color) {
  picture.colors[static_cast<std::size_t>(y) * graphics_width + x] =
      static_cast<std::uint8_t>(color);
}

using DrawEllipse = OnGraphicsScreen;

// The ring of the monogram, worked by hand. k = 179/256 (0.7 * 256 = 179.2). The steps
// (x, y): (0,11) (1,11) (2,11) (3,11) (4,10) (5,10) (6,9) (7,8) (8,8); k*y for y = 11, 10,
// 9, 8 is 7.69, 6.99, 6.29, 5.59 and k*x for x = 0..8 is 0, .70, 1.40, 2.10, 2.80, 3.50,
// 4.20, 4.89, 5.59.
const Offsets ring_quarter = {
    {0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 7}, {5, 7}, {6, 6}, {7, 6}, {8, 6},      // (x, [k y])
    {11, 0}, {11, 1}, {11, 2}, {10, 3}, {9, 4}, {8, 5},                          // (y, [k x])
};

TEST_F(DrawEllipse, RingOfTheMonogramHasTheExactPixels) {
  ASSERT_EQ(midpoint_offsets(11, 0.7f), ring_quarter);
  draw_ellipse(15, 423, 11, 13, 0.7f);
  Picture expected = black_screen();
  for (auto [h, v] : mirrored(ring_quarter)) put(expected, 15 + h, 423 + v, 13);
  EXPECT_TRUE(same_picture(screen_picture(), expected, "ellipse-ring"));
}

TEST_F(DrawEllipse, RingSpansTwentyThreeAcrossAndSeventeenDown) {
  draw_ellipse(15, 423, 11, 13, 0.7f);
  int left = graphics_width, right = -1, top = graphics_height, bottom = -1;
  for (int y = 0; y < graphics_height; ++y) {
    for (int x = 0; x < graphics_width; ++x) {
      if (pixel_at(x, y) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 4);
  EXPECT_EQ(right, 26);
  EXPECT_EQ(top, 415);
  EXPECT_EQ(bottom, 431);
  // The step that reaches x = y sets the diagonal pixels.
  for (auto [x, y] : {std::pair{7, 417}, {23, 417}, {7, 429}, {23, 429}}) {
    EXPECT_EQ(pixel_at(x, y), 13) << x << ", " << y;
  }
}

struct EllipseCase {
  const char* name;
  int x, y, r;
  float aspect;
  Offsets quarter;  // worked by hand
};

const EllipseCase ellipse_cases[] = {
    // Steps (0,5) (1,5) (2,5) (3,4) (4,3): the last one has passed x = y.
    {"circle", 100, 100, 5, 1.0f, {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {5, 1}, {5, 0}}},
    // Aspect 2: k = 1/2 scales the across offsets, halves up: [.5] = 1, [1.5] = 2, [2.5] = 3.
    {"aspect above one", 320, 240, 5, 2.0f, {{0, 5}, {1, 5}, {2, 4}, {2, 3}, {3, 2}, {3, 1}, {3, 0}}},
    {"radius zero", 50, 60, 0, 0.7f, {{0, 0}}},
};

void PrintTo(const EllipseCase& c, std::ostream* out) { *out << c.name; }

class EllipseShape : public DrawEllipse, public ::testing::WithParamInterface<EllipseCase> {};

TEST_P(EllipseShape, MatchesTheMidpointRule) {
  const EllipseCase& c = GetParam();
  ASSERT_EQ(midpoint_offsets(c.r, c.aspect), c.quarter) << c.name;
  draw_ellipse(static_cast<float>(c.x), static_cast<float>(c.y), static_cast<float>(c.r), 12,
               c.aspect);
  Picture expected = black_screen();
  for (auto [h, v] : mirrored(c.quarter)) put(expected, c.x + h, c.y + v, 12);
  EXPECT_TRUE(same_picture(screen_picture(), expected, std::string("ellipse-") + c.name));
}

INSTANTIATE_TEST_SUITE_P(Shapes, EllipseShape, ::testing::ValuesIn(ellipse_cases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

TEST_F(DrawEllipse, LargerShapesFollowTheRule) {
  for (auto [r, aspect] : {std::pair{40, 1.0f}, {37, 0.3f}, {29, 3.5f}, {60, 0.7f}}) {
    reset_screen();
    set_screen_mode(12);
    draw_ellipse(320, 240, static_cast<float>(r), 7, aspect);
    Picture expected = black_screen();
    for (auto [h, v] : mirrored(midpoint_offsets(r, aspect))) put(expected, 320 + h, 240 + v, 7);
    EXPECT_TRUE(same_picture(screen_picture(), expected, "ellipse-larger")) << r << " " << aspect;
  }
}

TEST_F(DrawEllipse, ShortFormUsesTheTextColourAndAspectOne) {
  set_text_color(11);
  draw_ellipse(100, 100, 5);
  Picture expected = black_screen();
  for (auto [h, v] : mirrored(midpoint_offsets(5, 1.0))) put(expected, 100 + h, 100 + v, 11);
  EXPECT_TRUE(same_picture(screen_picture(), expected, "ellipse-short-form"));
}

TEST_F(DrawEllipse, IsRelativeToTheViewportAndClippedByIt) {
  set_viewport(20, 30, 40, 50, 0, 0);
  // Centred on the viewport's top-left corner: only the quarter below and right of it lies
  // inside; nothing goes on the (black) frame or beyond.
  draw_ellipse(0, 0, 5, 9, 1.0f);
  // And one that reaches past the right and bottom edges at relative 20.
  draw_ellipse(18, 18, 5, 10, 1.0f);
  Picture expected = black_screen();
  for (auto [h, v] : mirrored(midpoint_offsets(5, 1.0))) {
    if (h >= 0 && v >= 0) put(expected, 20 + h, 30 + v, 9);
    if (18 + h <= 20 && 18 + v <= 20) put(expected, 20 + 18 + h, 30 + 18 + v, 10);
  }
  EXPECT_TRUE(same_picture(screen_picture(), expected, "ellipse-clipped"));
}

}  // namespace
