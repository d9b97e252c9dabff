#include "files/replot_canvas.h"

#include <cairo-svg.h>

#include <algorithm>

namespace {

constexpr double pi = 3.14159265358979323846;
// A path holds at most this many marks, some 65 KB of SVG: a viewer reads one path's data
// as one XML attribute, and libxml2 (librsvg's) gives up on a file whose attributes are
// long (of some 650 KB, past 16 MB of a file: "Huge input lookup").
constexpr int most_marks_a_path = 1000;

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void set_color(cairo_t* cr, int color) {
  const Rgb& c = palette[static_cast<std::size_t>(color & 15)];
  cairo_set_source_rgb(cr, c.red / 255.0, c.green / 255.0, c.blue / 255.0);
}

void clip_to(cairo_t* cr, const Box& box) {
  cairo_rectangle(cr, box.left, box.top, std::max(0.0, box.right - box.left),
                  std::max(0.0, box.bottom - box.top));
  cairo_clip(cr);
}

void flush(ReplotCanvas& c, int layer) {
  cairo_t* cr = c.contexts[static_cast<std::size_t>(layer)];
  Pending& pending = c.pending[static_cast<std::size_t>(layer)];
  if (pending == Pending::fill) cairo_fill(cr);
  if (pending == Pending::stroke) cairo_stroke(cr);
  pending = Pending::none;
  c.pending_marks[static_cast<std::size_t>(layer)] = 0;
  if (layer < 16) c.path_open[static_cast<std::size_t>(layer)] = false;
}

void flush_all(ReplotCanvas& c, int except = -1) {
  for (int layer = 0; layer < layer_count; ++layer) {
    if (layer != except) flush(c, layer);
  }
}

cairo_t* context(ReplotCanvas& c, int layer) {
  cairo_t*& cr = c.contexts[static_cast<std::size_t>(layer)];
  if (cr) return cr;
  cairo_surface_t* surface = c.surface;
  if (c.format == ReplotFormat::svg) {
    surface = cairo_svg_surface_create_for_stream(append_to_string, &c.layer_svg[static_cast<std::size_t>(layer)],
                                                  c.g.width, c.g.height);
    cairo_svg_surface_restrict_to_version(surface, CAIRO_SVG_VERSION_1_1);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    c.layer_surfaces[static_cast<std::size_t>(layer)] = surface;
  }
  cr = cairo_create(surface);
  // Pictures stay in the 16 colours, and a PNG file of them indexed.
  if (c.format == ReplotFormat::png) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, c.options.dot * c.g.scale);
  if (layer < 16) set_color(cr, layer);
  clip_to(cr, c.marks_clip);
  return cr;
}

// The context of a layer, ready for a mark (which may wait in its path) or for something
// else, drawn at once over what came before it.
cairo_t* begin_drawing(ReplotCanvas& c, int layer, bool mark) {
  c.last_drawn[static_cast<std::size_t>(layer)] = ++c.clock;
  if (c.format == ReplotFormat::svg) {
    if (!mark) flush(c, layer);
  } else if (!mark) {
    flush_all(c);
  } else if (c.plan.marks_overlap) {
    flush_all(c, layer);
  }
  if (mark && ++c.pending_marks[static_cast<std::size_t>(layer)] > most_marks_a_path) flush(c, layer);
  return context(c, layer);
}

// ---- The shapes (replot_drawing.h).

ReplotCanvas& canvas(void* self) { return *static_cast<ReplotCanvas*>(self); }

// The context of a layer for a shape drawn at once within its own clip, saved: the
// shape restores it.
cairo_t* begin_clipped(void* self, int layer, const Box& clip) {
  cairo_t* cr = begin_drawing(canvas(self), layer, false);
  cairo_save(cr);
  cairo_reset_clip(cr);
  clip_to(cr, clip);
  return cr;
}

void paint_boxes(void* self, int layer, int color, const Box* boxes, int count, const Box& clip) {
  cairo_t* cr = begin_clipped(self, layer, clip);
  set_color(cr, color);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle(cr, boxes[i].left, boxes[i].top, boxes[i].right - boxes[i].left, boxes[i].bottom - boxes[i].top);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// A run waits in its colour's path with the others: runs never overlap.
void paint_run(void* self, int color, const Box& box) {
  ReplotCanvas& c = canvas(self);
  cairo_t* cr = begin_drawing(c, color, true);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  c.pending[static_cast<std::size_t>(color)] = Pending::fill;
}

void paint_curve(void* self, int color, const Curve& curve, double width, const Box& clip) {
  cairo_t* cr = begin_clipped(self, color, clip);
  cairo_save(cr);
  cairo_translate(cr, curve.x, curve.y);
  cairo_scale(cr, std::max(curve.across, 1e-3), std::max(curve.down, 1e-3));
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * pi);
  cairo_restore(cr);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void paint_outline(void* self, int color, const Box& box, double width, const Box& clip) {
  cairo_t* cr = begin_clipped(self, color, clip);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void paint_marks_clip(void* self, const Box& clip) {
  ReplotCanvas& c = canvas(self);
  flush_all(c);
  c.marks_clip = clip;
  for (cairo_t* context : c.contexts) {
    if (!context) continue;
    cairo_reset_clip(context);
    clip_to(context, c.marks_clip);
  }
}

// A mark waits in its colour's path; so does a ray's point, which goes on the line of its
// colour's last point where that was of the same ray.
void paint_mark(void* self, int color, double x, double y, bool ray_start) {
  ReplotCanvas& c = canvas(self);
  cairo_t* cr = begin_drawing(c, color, true);
  const auto i = static_cast<std::size_t>(color);
  if (c.options.rays) {
    if (ray_start) ++c.ray;
    if (c.ray_of[i] == c.ray && c.pending[i] == Pending::stroke && c.path_open[i]) {
      cairo_line_to(cr, x, y);
    } else {
      // A colour's first point of the ray, or one after its path was drawn.
      const bool goes_on = c.ray_of[i] == c.ray && c.ray != 0;
      cairo_move_to(cr, goes_on ? c.last_x[i] : x, goes_on ? c.last_y[i] : y);
      cairo_line_to(cr, x, y);
    }
    c.ray_of[i] = c.ray;
    c.last_x[i] = x;
    c.last_y[i] = y;
    c.path_open[i] = true;
    c.pending[i] = Pending::stroke;
    return;
  }
  const double side = c.options.dot * c.g.scale;
  if (c.options.mark == MarkShape::circle) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, side / 2, 0, 2 * pi);
  } else {
    cairo_rectangle(cr, x - side / 2, y - side / 2, side, side);
  }
  c.pending[i] = Pending::fill;
}

}  // namespace

void set_up_canvas(ReplotCanvas& c, ReplotFormat format, const ReplotOptions& options,
                   const ReplotPlan& plan) {
  c.format = format;
  c.options = options;
  c.plan = plan;
  c.g = plan.g;
  c.marks_clip = plan.area;
}

void draw_canvas(ReplotCanvas& c, const Picture& screen, const FigureRecord& record) {
  const Painter painter{&c, paint_boxes, paint_run, paint_curve, paint_outline, paint_marks_clip, paint_mark};
  paint_replot(painter, c.plan, screen, record);
  flush_all(c);
}

std::vector<SvgLayer> finish_svg_layers(ReplotCanvas& c) {
  std::vector<SvgLayer> layers;
  for (int layer = 0; layer < layer_count; ++layer) {
    const auto i = static_cast<std::size_t>(layer);
    if (!c.contexts[i]) continue;
    cairo_destroy(c.contexts[i]);
    c.contexts[i] = nullptr;
    cairo_surface_finish(c.layer_surfaces[i]);
    // The backgrounds first, the panel over them, then the colours as they were last drawn.
    const std::uint64_t order = layer == background_layer ? 0 : layer == panel_layer ? 1 : 2 + c.last_drawn[i];
    layers.push_back(SvgLayer{layer_id(layer), layer_name(layer), std::move(c.layer_svg[i]), order});
  }
  std::stable_sort(layers.begin(), layers.end(), [](const SvgLayer& a, const SvgLayer& b) { return a.order < b.order; });
  return layers;
}

void release_canvas(ReplotCanvas& c) {
  for (cairo_t*& cr : c.contexts) {
    if (cr) cairo_destroy(cr);
    cr = nullptr;
  }
  for (cairo_surface_t*& surface : c.layer_surfaces) {
    if (surface) cairo_surface_destroy(surface);
    surface = nullptr;
  }
  if (c.surface) cairo_surface_destroy(c.surface);
  c.surface = nullptr;
}
