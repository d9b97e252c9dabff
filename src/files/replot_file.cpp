#include "files/replot_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "files/png_file.h"
#include "files/replaced_file.h"
#include "files/replot_drawing.h"
#include "files/svg_layers.h"
#include "files/vector_keys.h"
#include "screen/quoted.h"

namespace {

constexpr double pi = 3.14159265358979323846;
constexpr int layer_count = replot_layers;
// A path holds at most this many marks, some 65 KB of SVG: a viewer reads one path's data
// as one XML attribute, and libxml2 (librsvg's) gives up on a file whose attributes are
// long (of some 650 KB, past 16 MB of a file: "Huge input lookup").
constexpr int most_marks_a_path = 1000;

enum class Pending { none, fill, stroke };

// The drawing: one cairo context a layer, all on one surface for a PNG or PDF file, each
// on a surface of its own for an SVG file. A context holds a path not drawn yet of its
// layer's marks (or rays), drawn when something else is to be drawn over them, and in
// an SVG file at the end.
struct Canvas {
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

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  return write_bytes_to(*static_cast<ReplacedFile*>(closure), data, length) ? CAIRO_STATUS_SUCCESS
                                                                            : CAIRO_STATUS_WRITE_ERROR;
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

void flush(Canvas& c, int layer) {
  cairo_t* cr = c.contexts[static_cast<std::size_t>(layer)];
  Pending& pending = c.pending[static_cast<std::size_t>(layer)];
  if (pending == Pending::fill) cairo_fill(cr);
  if (pending == Pending::stroke) cairo_stroke(cr);
  pending = Pending::none;
  c.pending_marks[static_cast<std::size_t>(layer)] = 0;
  if (layer < 16) c.path_open[static_cast<std::size_t>(layer)] = false;
}

void flush_all(Canvas& c, int except = -1) {
  for (int layer = 0; layer < layer_count; ++layer) {
    if (layer != except) flush(c, layer);
  }
}

cairo_t* context(Canvas& c, int layer) {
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
cairo_t* begin_drawing(Canvas& c, int layer, bool mark) {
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

Canvas& canvas(void* self) { return *static_cast<Canvas*>(self); }

void paint_boxes(void* self, int layer, int color, const Box* boxes, int count, const Box& clip) {
  Canvas& c = canvas(self);
  cairo_t* cr = begin_drawing(c, layer, false);
  cairo_save(cr);
  cairo_reset_clip(cr);
  clip_to(cr, clip);
  set_color(cr, color);
  for (int i = 0; i < count; ++i) {
    cairo_rectangle(cr, boxes[i].left, boxes[i].top, boxes[i].right - boxes[i].left, boxes[i].bottom - boxes[i].top);
  }
  cairo_fill(cr);
  cairo_restore(cr);
}

// A run waits in its colour's path with the others: runs never overlap.
void paint_run(void* self, int color, const Box& box) {
  Canvas& c = canvas(self);
  cairo_t* cr = begin_drawing(c, color, true);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  c.pending[static_cast<std::size_t>(color)] = Pending::fill;
}

void paint_curve(void* self, int color, const Curve& curve, double width, const Box& clip) {
  Canvas& c = canvas(self);
  cairo_t* cr = begin_drawing(c, color, false);
  cairo_save(cr);
  cairo_reset_clip(cr);
  clip_to(cr, clip);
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
  Canvas& c = canvas(self);
  cairo_t* cr = begin_drawing(c, color, false);
  cairo_save(cr);
  cairo_reset_clip(cr);
  clip_to(cr, clip);
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void paint_marks_clip(void* self, const Box& clip) {
  Canvas& c = canvas(self);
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
  Canvas& c = canvas(self);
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

// ---- The files.

void release(Canvas& c) {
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

// The image's pixels as colour numbers: each is one of the 16 colours, drawn without
// smoothing.
Picture indexed_picture(cairo_surface_t* image, int width, int height) {
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  Picture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height)};
  std::uint32_t last = 0xFF000000u;  // black
  std::uint8_t last_index = 0;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::uint8_t* out = picture.colors.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = row[x] | 0xFF000000u;
      if (argb != last) {
        int best = 0, best_distance = 1 << 30;
        for (int i = 0; i < 16; ++i) {
          const Rgb& p = palette[static_cast<std::size_t>(i)];
          const int dr = static_cast<int>(argb >> 16 & 0xFF) - p.red;
          const int dg = static_cast<int>(argb >> 8 & 0xFF) - p.green;
          const int db = static_cast<int>(argb & 0xFF) - p.blue;
          const int distance = dr * dr + dg * dg + db * db;
          if (distance < best_distance) best = i, best_distance = distance;
        }
        last = argb;
        last_index = static_cast<std::uint8_t>(best);
      }
      out[x] = last_index;
    }
  }
  return picture;
}

// A PDF file is dated when it is made, unless SOURCE_DATE_EPOCH names the time (as for
// reproducible builds): then the same keys give the same file.
std::string source_date() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch || !*epoch) return "";
  char* end = nullptr;
  const long long seconds = std::strtoll(epoch, &end, 10);
  if (*end != '\0' || seconds < 0 || seconds > 253402300799LL) return "";  // to the year 9999
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&time, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

std::string cannot_write(const std::string& path, const char* why) {
  return "cannot write " + quoted(path, quoted_path_most) + ": " + why;
}

bool write_text_file(const std::string& path, const std::string& bytes, std::string& error) {
  ReplacedFile out;
  if (!begin_replacing(path, out, error)) return false;
  write_bytes_to(out, bytes.data(), bytes.size());
  return finish_replacing(out, error);
}

void draw(Canvas& c, const Picture& screen, const FigureRecord& record) {
  const Painter painter{&c, paint_boxes, paint_run, paint_curve, paint_outline, paint_marks_clip, paint_mark};
  paint_replot(painter, c.plan, screen, record);
  flush_all(c);
}

}  // namespace

namespace {

void set_up(Canvas& c, ReplotFormat format, const ReplotOptions& options, const ReplotPlan& plan) {
  c.format = format;
  c.options = options;
  c.plan = plan;
  c.g = plan.g;
  c.marks_clip = plan.area;
}

}  // namespace

Picture replot_picture(const ReplotOptions& options, const Picture& screen, FigureRecord& record) {
  const ReplotPlan plan = plan_replot(options, screen, record);
  Canvas c;
  set_up(c, ReplotFormat::png, options, plan);
  if (plan.style == ReplotStyle::points && !options.rays) merge_marks(record);
  c.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.g.width, c.g.height);
  if (cairo_surface_status(c.surface) != CAIRO_STATUS_SUCCESS) {
    release(c);
    return Picture{};
  }
  draw(c, screen, record);
  Picture picture = indexed_picture(c.surface, c.g.width, c.g.height);
  release(c);
  return picture;
}

bool replots_made() { return true; }

bool write_replot(const std::string& path, ReplotFormat format, const ReplotOptions& options,
                  const Picture& screen, FigureRecord& record, const PictureKeys& keys,
                  const std::string& drawing, const std::string& description, ReplotReport& report,
                  std::string& error) {
  const ReplotPlan plan = plan_replot(options, screen, record);
  Canvas c;
  set_up(c, format, options, plan);
  report = ReplotReport{};
  if (plan.style == ReplotStyle::points) keep_ray_budget(record);
  report.points = record.points;
  report.rays_dropped = record.rays_dropped;
  if (plan.style == ReplotStyle::points && !options.rays) {
    report.marks = merge_marks(record);
    if (format != ReplotFormat::png) {
      while (report.marks > vector_mark_budget) report.marks = merge_marks(record, ++report.grid);
    }
  }

  if (format == ReplotFormat::png) {
    const Picture picture = replot_picture(options, screen, record);
    if (picture.colors.empty()) {
      error = cannot_write(path, "cairo cannot make a surface of that size");
      return false;
    }
    return write_png(path, picture, error, keys, description, drawing);
  }
  ReplacedFile pdf_out;
  if (format == ReplotFormat::pdf) {
    if (!begin_replacing(path, pdf_out, error)) return false;
    c.surface = cairo_pdf_surface_create_for_stream(write_to_file, &pdf_out, c.g.width, c.g.height);
    cairo_pdf_surface_set_metadata(c.surface, CAIRO_PDF_METADATA_CREATOR, software_name());
    if (!drawing.empty()) cairo_pdf_surface_set_metadata(c.surface, CAIRO_PDF_METADATA_SUBJECT, drawing.c_str());
    if (keys) cairo_pdf_surface_set_metadata(c.surface, CAIRO_PDF_METADATA_KEYWORDS, keys->c_str());
    const std::string date = source_date();
    if (!date.empty()) cairo_pdf_surface_set_metadata(c.surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());
  }
  if (c.surface && cairo_surface_status(c.surface) != CAIRO_STATUS_SUCCESS) {
    release(c);
    if (format == ReplotFormat::pdf) abandon_replacing(pdf_out);
    error = cannot_write(path, "cairo cannot make a surface of that size");
    return false;
  }
  draw(c, screen, record);

  bool written = false;
  if (format == ReplotFormat::pdf) {
    release(c);  // finishes the document
    written = finish_replacing(pdf_out, error);
  } else {
    std::vector<SvgLayer> layers;
    for (int layer = 0; layer < layer_count; ++layer) {
      if (!c.contexts[static_cast<std::size_t>(layer)]) continue;
      cairo_destroy(c.contexts[static_cast<std::size_t>(layer)]);
      c.contexts[static_cast<std::size_t>(layer)] = nullptr;
      cairo_surface_finish(c.layer_surfaces[static_cast<std::size_t>(layer)]);
      // The backgrounds first, the panel over them, then the colours as they were last drawn.
      const std::uint64_t order = layer == background_layer ? 0 : layer == panel_layer ? 1 : 2 + c.last_drawn[static_cast<std::size_t>(layer)];
      layers.push_back(SvgLayer{layer_id(layer), layer_name(layer), std::move(c.layer_svg[static_cast<std::size_t>(layer)]), order});
    }
    release(c);
    std::stable_sort(layers.begin(), layers.end(), [](const SvgLayer& a, const SvgLayer& b) { return a.order < b.order; });
    std::string svg;
    if (!join_svg_layers(layers, svg_metadata(keys, drawing), svg)) {
      error = cannot_write(path, "cairo's SVG could not be read back");
      return false;
    }
    written = write_text_file(path, svg, error);
  }
  return written;
}
