#pragma once
// Expected screens for the whole-screen tests, built from what the program is meant to
// show and independent of the platform's drawing code: only the font bytes are shared.
// Also a model of the curve family (points, colours, random source) to draw expected
// figures with, its points evaluated by GNU MPFR. Header only, so that the test program
// needs no extra source file.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "screen/font.h"
#include "screen/picture.h"
#include "support/mpfr_rule.h"

namespace expected {

constexpr int screen_width = 640;
constexpr int screen_height = 480;
// The viewport of the figure, in screen pixels, ends included.
constexpr int view_left = 150, view_top = 1, view_right = 638, view_bottom = 478;

inline Picture blank_graphics() {
  Picture picture;
  picture.width = screen_width;
  picture.height = screen_height;
  picture.colors.assign(screen_width * screen_height, 0);
  return picture;
}

inline void set_pixel(Picture& picture, int x, int y, int color) {
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  picture.colors[static_cast<std::size_t>(y) * picture.width + x] =
      static_cast<std::uint8_t>(color);
}

inline void fill(Picture& picture, int left, int top, int right, int bottom, int color) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) set_pixel(picture, x, y, color);
}

inline void outline(Picture& picture, int left, int top, int right, int bottom, int color) {
  for (int x = left; x <= right; ++x) {
    set_pixel(picture, x, top, color);
    set_pixel(picture, x, bottom, color);
  }
  for (int y = top; y <= bottom; ++y) {
    set_pixel(picture, left, y, color);
    set_pixel(picture, right, y, color);
  }
}

// Text in graphics mode: each character replaces its whole 8 x 16 cell, glyph pixels in
// the colour, the rest 0.
inline void text(Picture& picture, int row, int column, std::string_view characters,
                 int color) {
  for (std::size_t i = 0; i < characters.size(); ++i) {
    const unsigned char* rows = glyph_rows(static_cast<unsigned char>(characters[i]));
    int left = (column - 1 + static_cast<int>(i)) * 8;
    int top = (row - 1) * 16;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x)
        set_pixel(picture, left + x, top + y, (rows[y] & (0x80 >> x)) ? color : 0);
  }
}

// The viewport filled and framed one pixel outside; anything in it is wiped.
inline void viewport(Picture& picture, int fill_color, int frame_color) {
  fill(picture, view_left, view_top, view_right, view_bottom, fill_color);
  outline(picture, view_left - 1, view_top - 1, view_right + 1, view_bottom + 1, frame_color);
}

// A pixel of the figure, in viewport coordinates; nothing outside the viewport is drawn.
inline void view_pixel(Picture& picture, int x, int y, int color) {
  int sx = x + view_left, sy = y + view_top;
  if (sx < view_left || sx > view_right || sy < view_top || sy > view_bottom) return;
  set_pixel(picture, sx, sy, color);
}

// Midpoint ellipse around (x0, y0); the vertical offsets scaled by k/256, halves up. The
// step that reaches x = y sets its points too. in_view: coordinates are viewport ones.
inline void ellipse(Picture& picture, int x0, int y0, int r, int color, int k, bool in_view) {
  auto put = [&](int x, int y) {
    if (in_view) {
      view_pixel(picture, x, y, color);
    } else {
      set_pixel(picture, x, y, color);
    }
  };
  auto scale = [&](int v) { return static_cast<int>(std::floor(k * v / 256.0 + 0.5)); };
  int x = 0, y = r, d = 1 - r;
  for (;;) {
    for (int sx : {-1, 1})
      for (int sy : {-1, 1}) {
        put(x0 + sx * x, y0 + sy * scale(y));
        put(x0 + sx * y, y0 + sy * scale(x));
      }
    if (x >= y) break;
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

// What the value rows of the panel show behind their arrows.
struct PanelValues {
  std::string_view border = " 14 ";
  std::string_view internal = " 8 ";
  std::string_view step = " .03 ";
  std::string_view focus = " 200 ";
  std::string_view revolution = " 3.14 ";
  std::string_view curve_colors = "RND";
  std::string_view cycle = "NO";
};

// The panel as show_panel draws it: everything in 12 but the arrow of row 4 in 15.
inline void panel(Picture& picture, const PanelValues& values = {}) {
  text(picture, 1, 1, " PARAMETERS :", 12);
  const std::string_view labels[] = {"Color border",   "Internal color ", "Angle's step",
                                     "Focus distance", "Angle revolution", "Curve colors",
                                     "Infinitive cicle", "GO",            "QUIT"};
  for (int item = 0; item < 9; ++item) text(picture, 3 + 2 * item, 1, labels[item], 12);
  for (int row = 4; row <= 20; row += 2) text(picture, row, 1, "->", row == 4 ? 15 : 12);
  auto value = [&](int row, std::string_view shown, std::string_view blanks) {
    text(picture, row, 3, shown, 12);
    text(picture, row, 3 + static_cast<int>(shown.size()), blanks, 12);
  };
  value(4, values.border, " ");
  value(6, values.internal, " ");
  value(8, values.step, "  ");
  value(10, values.focus, "  ");
  value(12, values.revolution, "  ");
  value(14, values.curve_colors, "");
  value(16, values.cycle, "");
}

// The nine arrows in 12 and the one of selected_row in 15 (none when it is 0).
inline void arrows(Picture& picture, int selected_row) {
  for (int row = 4; row <= 20; row += 2) text(picture, row, 1, "->", row == selected_row ? 15 : 12);
}

inline void prompt(Picture& picture) { text(picture, 25, 1, "CONTINUA (S/N)", 4); }

// The screen straight after start-up, with the panel.
inline Picture start_up_screen(std::string_view notice) {
  Picture picture = blank_graphics();
  text(picture, 27, 1, " \xEA\xEC VORELINT c.", 13);
  text(picture, 28, 1, notice, 9);
  ellipse(picture, 15, 423, 11, 13, 179, false);  // aspect 0.7 as 179/256
  viewport(picture, 8, 14);
  panel(picture);
  return picture;
}

// ---- The curve family ----

constexpr float center_x = 250, center_y = 240;

struct Point {
  float x, y;  // the bent point, viewport pixels
  float distance_to_focus, bend, bent_angle;
};

// The bent point for angle a and radius r with the focus distance f: the rule evaluated
// by MPFR (every operation rounded to 64 bits, every stored value to single).
inline Point bent_point(float f, float a, float r) {
  static thread_local mpfr_rule::Scratch scratch;
  const numeric::PointFields p = mpfr_rule::point(scratch, {center_x, center_y, f}, a, r);
  return {p.point_x, p.point_y, p.distance_to_focus, p.bend, p.bent_angle};
}

// The unbent point can land exactly on the focus: radius equal to F and an angle whose
// cosine term vanishes next to CY. The first such ray and focus distance found, or 0s.
struct FocusRay {
  float angle = 0;
  float focus_distance = 0;
};

inline FocusRay ray_through_focus() {
  for (float f = 5; f <= 500; f += 5) {
    float a = std::nextafter(1.5707964f, 0.0f);
    for (int i = 0; i < 3; ++i, a = std::nextafter(a, 2.0f)) {
      if (bent_point(f, a, f).distance_to_focus == 0) return {a, f};
    }
  }
  return {};
}

// The 24-bit random source, from the value it has when the program starts.
struct RandomSource {
  std::uint64_t seed = 327680;
  float next() {
    seed = (seed * 16598013ull + 12820163ull) % 16777216ull;
    return static_cast<float>(static_cast<double>(seed) / 16777216.0);
  }
};

inline int nearest_even(float v) { return static_cast<int>(std::nearbyint(v)); }

// 15 - count / 10000, by MPFR at 64 bits.
inline float fading(float count) {
  static thread_local mpfr_rule::Scratch scratch;
  mpfr_set_flt(scratch.t, count, MPFR_RNDN);
  mpfr_div_ui(scratch.t, scratch.t, 10000, MPFR_RNDN);
  mpfr_ui_sub(scratch.t, 15, scratch.t, MPFR_RNDN);
  return mpfr_get_flt(scratch.t, MPFR_RNDN);
}

// Draws figures point by point as the sweeps do, keeping the colour state between rays.
struct Figure {
  explicit Figure(Picture& target) : picture(target) {}

  Picture& picture;
  RandomSource random;
  bool random_colors = true;
  float focus = 200;
  float point_count = 0;
  bool endless = false;  // the cycle's floor rule instead of the finite sweep's
  long points = 0;       // points computed, plotted or not

  float next_color() {
    float color;
    if (random_colors) {
      color = static_cast<float>(static_cast<double>(random.next()) * 14 + 1);  // exact
    } else {
      point_count = point_count + 1;
      color = fading(point_count);
    }
    if (endless) {
      if (color < 0) point_count = 0;
    } else if (color < 1) {
      color = 15;
    }
    return color;
  }

  void point(float angle, float r) {
    Point p = bent_point(focus, angle, r);
    int color = nearest_even(next_color());
    ++points;
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (std::fabs(p.x) > 4096 || std::fabs(p.y) > 4096) return;
    view_pixel(picture, nearest_even(p.x), nearest_even(p.y), color);
  }

  // Radii first to last of the ray at angle.
  void ray(float angle, int first = 1, int last = 238) {
    for (int r = first; r <= last; ++r) point(angle, static_cast<float>(r));
  }

  // The centre mark that every figure starts with, in colour 15, over a fresh viewport.
  void begin(int fill_color = 8, int frame_color = 14) {
    viewport(picture, fill_color, frame_color);
    ellipse(picture, 250, 240, 5, 15, 256, true);
  }

  // The finite sweep from angle 0 by step while the angle is at most limit (at least
  // limit for a negative step), stopping after max_points points.
  void sweep(float step, float limit, long max_points = -1) {
    for (float angle = 0; step < 0 ? angle >= limit : angle <= limit;
         angle = angle + step) {
      for (int r = 1; r <= 238; ++r) {
        if (max_points >= 0 && points >= max_points) return;
        point(angle, static_cast<float>(r));
      }
    }
  }

  // The endless cycle from angle start: the angle grows by step before every ray. Stops
  // after max_points points; a continue answer after the point numbered in cuts (counted
  // from the start) ends that ray there.
  void cycle(float step, long max_points, std::vector<long> cuts = {}, float start = 0) {
    float angle = start;
    std::size_t next_cut = 0;
    for (;;) {
      angle = angle + step;
      for (int r = 1; r <= 238; ++r) {
        if (points >= max_points) return;
        point(angle, static_cast<float>(r));
        if (next_cut < cuts.size() && points == cuts[next_cut]) {
          ++next_cut;
          break;
        }
      }
    }
  }
};

// The whole screen after the figure of the starting values has been drawn and the panel
// drawn again.
inline Picture default_figure_screen(std::string_view notice) {
  Picture picture = start_up_screen(notice);
  Figure figure(picture);
  figure.begin();
  figure.sweep(0.031f, 3.14f);
  return picture;
}

}  // namespace expected
