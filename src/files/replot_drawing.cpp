/*
 * Turns the screen's picture or the record of a run into shapes and hands them to a Painter
 * through its function pointers. plan_replot comes first and settles style, scale and shown area;
 * paint_replot then blackens the output, sets a first clip for the marks, and walks either the
 * picture's rows or the record's items. Painting carries the painter, plan and geometry to the
 * helpers. Order matters: later shapes cover earlier ones, and a viewport changes the clip of the
 * marks after it.
 */
#include "files/replot_drawing.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "screen/ellipse_shape.h"
#include "screen/font.h"

namespace {

// Boxes that do not meet give an inverted box, right below left or bottom below top, which
// paint_glyph tests for.
Box intersection(const Box& a, const Box& b) {
  return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
}

// The blocks of the screen pixels from (left, top) to (right, bottom), ends included.
Box block_box(const ReplotGeometry& g, int left, int top, int right, int bottom) {
  // The + 1 reaches the last pixel's far edge: at scale 2 with no offset, pixels 3 to 4 become 6
  // up to 10.
  return Box{output_x(g, left), output_y(g, top), output_x(g, right + 1), output_y(g, bottom + 1)};
}

struct Painting {
  const Painter& p;
  const ReplotPlan& plan;
  const ReplotGeometry& g;
};

void fill(Painting& s, int layer, int color, const Box& box, const Box& clip) {
  s.p.boxes(s.p.self, layer, color, &box, 1, intersection(clip, s.plan.area));
}

// ---- The pixels style: the screen's picture, a box for each run of one colour.

void paint_pixels(Painting& s, const Picture& picture) {
  const ReplotArea& a = s.g.area;
  for (int y = a.top; y < a.top + a.height; ++y) {
    const std::uint8_t* row = picture.colors.data() + static_cast<std::size_t>(y) * picture.width;
    for (int x = a.left; x < a.left + a.width;) {
      // end stops one past the run: colours 0 0 0 4 4 give pixels 0 to 2, then 3 to 4.
      int end = x + 1;
      while (end < a.left + a.width && row[end] == row[x]) ++end;
      s.p.run(s.p.self, row[x], block_box(s.g, x, y, end - 1, y));
      x = end;
    }
  }
}

// ---- The points style: the record's calls.

// A glyph replaces its whole cell: the cell in colour 0, then the glyph enlarged by whole
// steps, in the middle of its cell.
void paint_glyph(Painting& s, std::uint32_t value, int color) {
  // The low 8 bits are the character, the rest the cell, counted row by row: 0x5141 is character
  // 0x41 in cell 81.
  const int cell = static_cast<int>(value >> 8);
  const int x = cell % text_columns * cell_width, y = cell / text_columns * cell_height;
  const Box box = block_box(s.g, x, y, x + cell_width - 1, y + cell_height - 1);
  const Box shown = intersection(box, s.plan.area);
  if (shown.right <= shown.left || shown.bottom <= shown.top) return;
  fill(s, panel_layer, 0, box, box);
  // At scale 2.5 an 8-pixel glyph is drawn 16 wide in a block of 20, with 2 pixels left on each
  // side. The 1e-9 keeps a scale a rounding error below 3 from dropping to 2.
  const double k = std::max(1.0, std::floor(s.g.scale + 1e-9));
  const double gx = std::round(output_x(s.g, x + cell_width / 2.0) - k * cell_width / 2);
  const double gy = std::round(output_y(s.g, y + cell_height / 2.0) - k * cell_height / 2);
  const unsigned char* rows = glyph_rows(static_cast<unsigned char>(value & 0xFF));
  std::vector<Box> runs;
  for (int row = 0; row < cell_height; ++row) {
    for (int bit = 0; bit < cell_width;) {
      if (!(rows[row] & (0x80 >> bit))) {
        ++bit;
        continue;
      }
      int end = bit + 1;
      while (end < cell_width && (rows[row] & (0x80 >> end))) ++end;
      runs.push_back(Box{gx + bit * k, gy + row * k, gx + end * k, gy + (row + 1) * k});
      bit = end;
    }
  }
  if (!runs.empty()) {
    s.p.boxes(s.p.self, panel_layer, color, runs.data(), static_cast<int>(runs.size()), s.plan.area);
  }
}

// A curve one screen pixel wide through the middles of the pixels the program set; at 1x
// those very pixels.
void paint_ellipse(Painting& s, const EllipseCall& e) {
  const Box clip = intersection(block_box(s.g, e.clip.left, e.clip.top, e.clip.right, e.clip.bottom), s.plan.area);
  if (s.g.scale == 1) {
    std::vector<Box> pixels;
    // Each offset is mirrored into four quadrants, so one with h or v at 0 gives the same pixel
    // more than once.
    midpoint_ellipse(e.radius, e.k, e.wide, [&](int h, int v) {
      for (int sx : {-1, 1}) {
        for (int sy : {-1, 1}) {
          const double x = output_x(s.g, e.x + sx * h), y = output_y(s.g, e.y + sy * v);
          pixels.push_back(Box{x, y, x + 1, y + 1});
        }
      }
    });
    s.p.boxes(s.p.self, e.color, e.color, pixels.data(), static_cast<int>(pixels.size()), clip);
    return;
  }
  // k / 256 scales one radius and leaves the other: radius 100 with k 128 gives 50 across and 100
  // down when wide, the reverse otherwise.
  const double across = e.wide ? e.radius * e.k / 256.0 : e.radius;
  const double down = e.wide ? e.radius : e.radius * e.k / 256.0;
  const Curve curve{output_x(s.g, e.x + 0.5), output_y(s.g, e.y + 0.5), across * s.g.scale, down * s.g.scale};
  s.p.curve(s.p.self, e.color, curve, s.g.scale, clip);
}

// The viewport filled, its frame one screen pixel outside it (where that is on the
// screen), and the marks from then on inside it.
void paint_viewport(Painting& s, const ViewportCall& v) {
  const Viewport& r = v.rect;
  const Box on_screen = intersection(block_box(s.g, 0, 0, graphics_width - 1, graphics_height - 1), s.plan.area);
  const Box inside = block_box(s.g, r.left, r.top, r.right, r.bottom);
  s.p.boxes(s.p.self, background_layer, v.fill, &inside, 1, on_screen);
  // The line's middle runs through the middle of the pixels just outside: for left 10 that is
  // pixel 9, so 9.5; for right 20 it is pixel 21, so 21.5.
  const Box frame{output_x(s.g, r.left - 0.5), output_y(s.g, r.top - 0.5), output_x(s.g, r.right + 1.5),
                  output_y(s.g, r.bottom + 1.5)};
  s.p.outline(s.p.self, v.frame, frame, s.g.scale, on_screen);
  s.p.marks_clip(s.p.self, intersection(inside, s.plan.area));
}

void paint_points(Painting& s, const FigureRecord& record) {
  const auto width = static_cast<std::uint32_t>(s.g.width);
  for (const FigureItem& item : record.items) {
    switch (item.kind) {
      case FigureItemKind::mark:
        // The value is an output pixel, y * width + x, so the record must have been made for this
        // same output width: at width 640, 1283 is centred on (3.5, 2.5).
        s.p.mark(s.p.self, item.color & 15, item.value % width + 0.5, item.value / width + 0.5, item.ray_start);
        break;
      case FigureItemKind::glyph: paint_glyph(s, item.value, item.color); break;
      case FigureItemKind::ellipse: paint_ellipse(s, record.ellipses[item.value]); break;
      case FigureItemKind::viewport: paint_viewport(s, record.viewports[item.value]); break;
    }
  }
}

}  // namespace

ReplotPlan plan_replot(const ReplotOptions& options, const Picture& screen, const FigureRecord& record) {
  const bool text_screen = screen.height != graphics_height;
  ReplotPlan plan;
  plan.style = text_screen || record.scrolled ? ReplotStyle::pixels : options.style;
  plan.g = replot_geometry_of(options, text_screen);
  // replot_geometry_of goes by the style asked for, so a fall back from points to pixels needs the
  // scale made whole here: 2.5 becomes 2, centred anew.
  if (plan.style == ReplotStyle::pixels) plan.g = replot_geometry(plan.g.width, plan.g.height, plan.g.area, true);
  const ReplotArea& a = plan.g.area;
  plan.area = block_box(plan.g, a.left, a.top, a.left + a.width - 1, a.top + a.height - 1);
  // A dot of 1 at scale 1 stays on its own output pixel; at scale 2 it is 2 wide and reaches its
  // neighbours.
  plan.marks_overlap = options.rays || options.dot * plan.g.scale > 1;
  return plan;
}

void paint_replot(const Painter& painter, const ReplotPlan& plan, const Picture& screen,
                  const FigureRecord& record) {
  Painting s{painter, plan, plan.g};
  const Box whole{0, 0, static_cast<double>(plan.g.width), static_cast<double>(plan.g.height)};
  // Not through fill, which would clip to the shown area and leave the borders around it undrawn.
  painter.boxes(painter.self, background_layer, 0, &whole, 1, whole);
  painter.marks_clip(painter.self, plan.area);
  if (plan.style == ReplotStyle::pixels) {
    paint_pixels(s, screen);
  } else {
    paint_points(s, record);
  }
}

std::string layer_name(int layer) {
  static const char* const names[16] = {
      "black",     "blue",       "green",       "cyan",        "red",       "magenta",
      "brown",     "light grey", "dark grey",   "light blue",  "light green", "light cyan",
      "light red", "light magenta", "yellow",   "white"};
  if (layer == background_layer) return "background";
  if (layer == panel_layer) return "panel";
  return std::to_string(layer) + " " + names[layer];
}

std::string layer_id(int layer) {
  // Colour names hold spaces, so the id uses the number instead: layer 12 is "colour-12".
  if (layer >= 16) return layer_name(layer);
  return "colour-" + std::to_string(layer);
}
