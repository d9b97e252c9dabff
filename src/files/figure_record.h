#pragma once
// The graphics screen as the calls that drew it, kept while a run draws, for a re-plot at
// another size: the glyphs of the text, the ellipses, the viewports set, and every point
// the program drew, as the pixel of its mark on the re-plot's output, in the program's
// order. Points outside the viewport and those the checked path refuses are not drawn,
// and are not kept.
//
// The record stays bounded however long the run: a set viewport drops what it covers;
// a mark drops the earlier marks on its output pixel and a glyph the earlier glyphs of
// its cell, which it covers wholly (merged from time to time, so that the record holds at
// most about twice the output pixels the figure has set); with rays kept, at most
// ray_vertex_budget of their points are kept, the earliest rays dropped.
#include <cstdint>
#include <vector>

#include "files/replot_geometry.h"
#include "screen/drawing_observer.h"

enum class FigureItemKind : std::uint8_t { mark, glyph, ellipse, viewport };

struct FigureItem {
  FigureItemKind kind = FigureItemKind::mark;
  std::uint8_t color = 0;
  bool ray_start = false;  // a mark that begins a ray, or goes on after a point not drawn
  // mark: the output pixel (y * width + x); glyph: the cell ((row - 1) * 80 + column - 1)
  // times 256 plus the character; ellipse and viewport: the index of the call.
  std::uint32_t value = 0;
};

struct ViewportCall {
  Viewport rect;
  int fill = 0, frame = 0;
};

// The most points of rays a record keeps.
constexpr std::uint64_t ray_vertex_budget = 2'000'000;

struct FigureRecord {
  ReplotGeometry geometry;
  bool rays = false;  // keep each ray's points in order (no merging of marks)
  float centre_x = 0, centre_y = 0;  // the rays' centre, in viewport coordinates

  std::vector<FigureItem> items;
  std::vector<EllipseCall> ellipses;
  std::vector<ViewportCall> viewports;
  bool scrolled = false;       // text moved the screen up: the calls no longer say it
  std::uint64_t points = 0;    // points drawn since the screen was last blank
  std::uint64_t rays_dropped = 0;

  // The recording's own: the last point's distance from the centre, whether the next mark
  // begins a ray, and when the marks are merged next.
  float last_radius = 0;
  bool ray_break = true;
  std::size_t merge_at = 0;
};

// Records what the services draw into the record (whose geometry, rays and centre are
// set) until stop_figure_record.
void start_figure_record(FigureRecord& record);
void stop_figure_record();

// Keeps each output pixel's last mark and each cell's last glyph, dropping the others
// (every earlier mark on a pixel lies wholly under the last one); with grid > 1, only the
// last mark of each grid x grid block of output pixels. Gives the marks kept.
std::uint64_t merge_marks(FigureRecord& record, int grid = 1);
std::uint64_t mark_count(const FigureRecord& record);
// With rays kept: drops the earliest rays, whole, until at most ray_vertex_budget points
// of rays are left.
void keep_ray_budget(FigureRecord& record);
