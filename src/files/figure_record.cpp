/*
 * Turns the drawing calls of a run into one ordered list of items, for a re-plot at another size.
 * Hooks for points, glyphs, ellipses and viewports append to the record that start_figure_record
 * names, one record at a time. A new viewport drops the items it covers, and a mark that brings
 * the list to merge_at has it compacted: by merging marks and glyphs, or, where rays are kept, by
 * dropping the earliest rays. Items keep the program's order throughout, since later ones cover
 * earlier ones.
 */
#include "files/figure_record.h"

#include <algorithm>
#include <cmath>

#include "screen/face.h"
#include "screen/screen.h"
#include "screen/services.h"

namespace {

// Null outside a recording. The hooks use it unchecked, so it is set before they are installed and
// reset after they are removed.
FigureRecord* recording = nullptr;

// Marks are merged once the items have doubled since the last merge, and not before a
// million: a merge costs a pass over them.
constexpr std::size_t first_merge = std::size_t{1} << 20;

// Leaves the caller's geometry, rays and centre alone. last_radius may stay stale, because
// ray_break makes the next mark begin a ray whatever its radius.
void clear_record(FigureRecord& r) {
  r.items.clear();
  r.ellipses.clear();
  r.viewports.clear();
  r.scrolled = false;
  r.points = 0;
  r.rays_dropped = 0;
  r.ray_break = true;
  r.merge_at = first_merge;
}

// Edges count as inside, so a viewport set again to the same rectangle covers its own marks.
bool inside(const Viewport& inner, const Viewport& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

Viewport grown(const Viewport& v) { return Viewport{v.left - 1, v.top - 1, v.right + 1, v.bottom + 1}; }

Viewport cell_rect(std::uint32_t value) {
  // The character is in the low 8 bits. Cell 82 of 80 columns is x = 2 cell widths, y = 1 cell
  // height.
  const int cell = static_cast<int>(value >> 8);
  const int x = cell % text_columns * cell_width, y = cell / text_columns * cell_height;
  return Viewport{x, y, x + cell_width - 1, y + cell_height - 1};
}

// The rays of a record past its budget: the earliest are dropped, whole, until no more
// than the budget's points are left.
void drop_earliest_rays(FigureRecord& r) {
  // Needs more marks than the budget, or the unsigned difference wraps; both callers check. With
  // an excess of 3 and rays of 2 points, the ray starting at mark 2 still goes and the one at mark
  // 4 is the first kept. Where no ray starts past the excess, every mark goes.
  const std::uint64_t excess = mark_count(r) - ray_vertex_budget;
  std::uint64_t seen = 0;
  std::size_t cut = 0;  // the first mark of the first ray kept
  for (; cut < r.items.size(); ++cut) {
    const FigureItem& item = r.items[cut];
    if (item.kind != FigureItemKind::mark) continue;
    if (item.ray_start && seen >= excess) break;
    if (item.ray_start) ++r.rays_dropped;
    ++seen;
  }
  std::vector<FigureItem> kept;
  kept.reserve(r.items.size() - seen);
  for (std::size_t i = 0; i < r.items.size(); ++i) {
    // Glyphs, ellipses and viewports before the cut stay.
    if (i >= cut || r.items[i].kind != FigureItemKind::mark) kept.push_back(r.items[i]);
  }
  r.items.swap(kept);
}

void compact(FigureRecord& r) {
  if (r.rays) {
    // Waiting for twice the budget makes each pass drop at least a budget's worth of points;
    // keep_ray_budget does the exact trim. Rays are not merged, as that would take points out of
    // them.
    if (mark_count(r) > 2 * ray_vertex_budget) drop_earliest_rays(r);
  } else {
    merge_marks(r);
  }
  // 700,000 items left give 1,400,000; 300,000 give the floor of 1,048,576.
  r.merge_at = std::max(first_merge, 2 * r.items.size());
}

void record_point(float x, float y, float color, bool drawn) {
  FigureRecord& r = *recording;
  if (!drawn) {
    r.ray_break = true;
    return;
  }
  // Counted before the tests below, so points can exceed the marks kept.
  ++r.points;
  const float radius = std::round(std::hypot(x - r.centre_x, y - r.centre_y));
  // A ray runs outward, so a rounded distance that does not grow begins another: after 5, 6, 7, a
  // 7 or a 0 starts a ray.
  const bool ray_start = r.ray_break || radius <= r.last_radius;
  r.last_radius = radius;
  r.ray_break = false;
  std::uint32_t pixel = 0;
  // Drawn, the point is finite and its colour and pixel are the program's rounding of it.
  const Viewport& v = screen.viewport;
  const int c = round_half_even(color);
  const int px = round_half_even(x) + v.left, py = round_half_even(y) + v.top;
  if (!point_output_pixel(r.geometry, px, py, x, y, pixel)) {
    r.ray_break = true;
    return;
  }
  // A repeat of the last pixel in the same colour adds nothing to a ray; a ray's first mark is
  // kept even so, for its flag.
  if (r.rays && !ray_start && !r.items.empty()) {
    const FigureItem& last = r.items.back();
    if (last.kind == FigureItemKind::mark && last.value == pixel && last.color == c) return;
  }
  r.items.push_back(FigureItem{FigureItemKind::mark, static_cast<std::uint8_t>(c), ray_start, pixel});
  // Only marks make this test; the other items count towards the limit at the next mark.
  if (r.items.size() >= r.merge_at) compact(r);
}

void record_glyph(int row, int column, unsigned char character, int color) {
  // Rows and columns count from 1: row 2, column 3 is cell 82, and with character 65 the value is
  // 82 * 256 + 65 = 21057.
  const auto cell = static_cast<std::uint32_t>((row - 1) * text_columns + column - 1);
  recording->items.push_back(
      FigureItem{FigureItemKind::glyph, static_cast<std::uint8_t>(color), false, cell << 8 | character});
}

void record_ellipse(const EllipseCall& ellipse) {
  FigureRecord& r = *recording;
  // The index is the size before the push below, so the order of the two matters.
  r.items.push_back(FigureItem{FigureItemKind::ellipse, static_cast<std::uint8_t>(ellipse.color), false,
                               static_cast<std::uint32_t>(r.ellipses.size())});
  r.ellipses.push_back(ellipse);
}

// A new viewport covers what lies inside it: the marks and ellipses clipped to a viewport
// inside it, the glyphs' cells inside it, an earlier viewport and frame inside it and its
// frame.
void record_viewport(const Viewport& viewport, int fill, int frame) {
  FigureRecord& r = *recording;
  // Marks do not carry their viewport, so it is followed through the viewport items. A viewport
  // item that is dropped takes its marks with it, so those left are still read under the right
  // one.
  Viewport current = Viewport{};  // the viewport of the marks, as the items go
  std::vector<FigureItem> kept;
  kept.reserve(r.items.size() + 1);
  for (const FigureItem& item : r.items) {
    bool covered = false;
    switch (item.kind) {
      case FigureItemKind::mark: covered = inside(current, viewport); break;
      case FigureItemKind::glyph: covered = inside(cell_rect(item.value), viewport); break;
      case FigureItemKind::ellipse: covered = inside(r.ellipses[item.value].clip, viewport); break;
      case FigureItemKind::viewport: {
        const Viewport& old = r.viewports[item.value].rect;
        current = old;
        covered = inside(grown(old), grown(viewport)) && inside(old, viewport);
        break;
      }
    }
    if (!covered) kept.push_back(item);
  }
  r.items.swap(kept);
  r.items.push_back(FigureItem{FigureItemKind::viewport, static_cast<std::uint8_t>(frame), false,
                               static_cast<std::uint32_t>(r.viewports.size())});
  // Entries of dropped items stay here and in ellipses until the record is cleared, since other
  // items hold indexes into them.
  r.viewports.push_back(ViewportCall{viewport, fill, frame});
  r.ray_break = true;
}

void record_cleared() { clear_record(*recording); }
void record_scrolled() { recording->scrolled = true; }

// Filled by position, so the order must match DrawingObserver's members.
constexpr DrawingObserver observer{record_glyph, record_ellipse, record_viewport, record_cleared,
                                   record_scrolled};

}  // namespace

// The record is not copied: it must outlive the recording, up to stop_figure_record.
void start_figure_record(FigureRecord& record) {
  recording = &record;
  clear_record(record);
  observe_plots(record_point);
  drawing_observer = &observer;
}

void stop_figure_record() {
  observe_plots(nullptr);
  drawing_observer = nullptr;
  recording = nullptr;
}

void keep_ray_budget(FigureRecord& record) {
  if (record.rays && mark_count(record) > ray_vertex_budget) drop_earliest_rays(record);
}

std::uint64_t mark_count(const FigureRecord& record) {
  return static_cast<std::uint64_t>(std::count_if(record.items.begin(), record.items.end(), [](const FigureItem& item) {
    return item.kind == FigureItemKind::mark;
  }));
}

std::uint64_t merge_marks(FigureRecord& r, int grid) {
  const ReplotGeometry& g = r.geometry;
  // Rounded up, so that a partial block at the edge has its place: width 1000 with grid 3 gives
  // 334. The grid must be at least 1.
  const std::uint64_t across = (static_cast<std::uint64_t>(g.width) + grid - 1) / grid;
  const std::uint64_t down = (static_cast<std::uint64_t>(g.height) + grid - 1) / grid;
  std::vector<bool> marked(across * down), glyphed(text_columns * graphics_text_rows);
  std::vector<FigureItem> kept;
  std::uint64_t marks = 0;
  // Backwards, so the first mark met on a block, or glyph in a cell, is the last one drawn. Pixel
  // 2005 at width 1000 and grid 3 is x = 5 / 3 = 1, y = 2 / 3 = 0. Ellipses and viewports are all
  // kept.
  for (auto item = r.items.rbegin(); item != r.items.rend(); ++item) {
    if (item->kind == FigureItemKind::mark) {
      const std::uint64_t x = item->value % static_cast<std::uint32_t>(g.width) / grid;
      const std::uint64_t y = item->value / static_cast<std::uint32_t>(g.width) / grid;
      if (marked[y * across + x]) continue;
      marked[y * across + x] = true;
      ++marks;
    } else if (item->kind == FigureItemKind::glyph) {
      if (glyphed[item->value >> 8]) continue;
      glyphed[item->value >> 8] = true;
    }
    kept.push_back(*item);
  }
  // Collected last to first, so turned back into drawing order.
  std::reverse(kept.begin(), kept.end());
  r.items.swap(kept);
  return marks;
}
