#pragma once
// The re-plot's shapes (replot_drawing.h) drawn by cairo, for the files of replot_file.cpp:
// shared by these two files of the re-plot library alone.
#include <cairo.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "files/replot_drawing.h"
#include "files/replot_file.h"
#include "files/svg_layers.h"

constexpr int layer_count = replot_layers;

enum class Pending { none, fill, stroke };

// The drawing: one cairo context a layer, all on one surface for a PNG or PDF file, each
// on a surface of its own for an SVG file. A context holds a path not drawn yet of its
// layer's marks (or rays), drawn when something else is to be drawn over them, and in
// an SVG file at the end.
struct ReplotCanvas {
  ReplotFormat format = ReplotFormat::png;
  ReplotGeometry g;
  ReplotOptions options;
  ReplotPlan plan;
  cairo_surface_t* surface = nullptr;  // a PNG file's image, a PDF file's document
  std::array<cairo_surface_t*, layer_count> layer_surfaces{};
  std::array<cairo_t*, layer_count> contexts{};
  std::array<std::string, layer_count> layer_svg;
  std::array<Pending, layer_count> pending{};
  std::array<int, layer_count> pending_marks{};
  std::array<std::uint64_t, layer_count> last_drawn{};  // when each layer was last drawn in
  std::uint64_t clock = 0;
  Box marks_clip;  // the viewport of the marks
  // Rays: the ray a colour's last point belongs to, that point, and whether the context's
  // path ends there.
  std::uint64_t ray = 0;
  std::array<std::uint64_t, 16> ray_of{};
  std::array<double, 16> last_x{}, last_y{};
  std::array<bool, 16> path_open{};
};

// A canvas for a file of this format; its surface (a PNG file's image, a PDF file's
// document) is the caller's to make, an SVG file's layers make their own.
void set_up_canvas(ReplotCanvas& c, ReplotFormat format, const ReplotOptions& options,
                   const ReplotPlan& plan);
// Every shape of the re-plot, drawn.
void draw_canvas(ReplotCanvas& c, const Picture& screen, const FigureRecord& record);
// An SVG file's layers, their documents finished, in the order in which they lie.
std::vector<SvgLayer> finish_svg_layers(ReplotCanvas& c);
// Destroys the contexts and surfaces (which finishes a PDF file's document).
void release_canvas(ReplotCanvas& c);
