/*
 * Makes a re-plot and puts it in a file, or returns it as colour numbers. write_replot plans
 * first, then thins the record in place, then splits by format: a PNG goes through replot_picture
 * and back from cairo's pixels to palette numbers, a PDF streams from cairo into a ReplacedFile,
 * and an SVG is drawn in layers, joined in memory and written last. The canvas must be released on
 * each path that drew on it, and for a PDF before the file is finished.
 */
#include "files/replot_file.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdlib>
#include <ctime>

#include "files/png_file.h"
#include "files/replaced_file.h"
#include "files/replot_canvas.h"
#include "files/vector_keys.h"
#include "screen/quoted.h"

namespace {

// cairo calls this while it makes the PDF and again as the surface is finished, so the
// ReplacedFile must outlive the canvas's surface.
cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  return write_bytes_to(*static_cast<ReplacedFile*>(closure), data, length) ? CAIRO_STATUS_SUCCESS
                                                                            : CAIRO_STATUS_WRITE_ERROR;
}

// The image's pixels as colour numbers: each is one of the 16 colours, drawn without
// smoothing.
Picture indexed_picture(cairo_surface_t* image, int width, int height) {
  // cairo may hold drawing back; the flush brings it into the memory read below. Rows are stride
  // bytes apart, which need not be width * 4.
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
      // Alpha is forced to opaque, so a pixel nothing was drawn on (0) counts as black.
      const std::uint32_t argb = row[x] | 0xFF000000u;
      // Neighbours mostly share a colour, so the search runs only when the colour changes. The
      // nearest palette entry by squared distance wins, the lower number on a tie.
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
  // Trailing characters, a negative number or one past the bound give no date, as if the variable
  // were unset. The bound keeps the year to four digits, so the text is 20 characters and fits.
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

}  // namespace

Picture replot_picture(const ReplotOptions& options, const Picture& screen, FigureRecord& record) {
  const ReplotPlan plan = plan_replot(options, screen, record);
  ReplotCanvas c;
  set_up_canvas(c, ReplotFormat::png, options, plan);
  // Rays are left unmerged, since their lines run through the points in order.
  if (plan.style == ReplotStyle::points && !options.rays) merge_marks(record);
  c.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.g.width, c.g.height);
  // cairo reports a failure through the surface's status, not a null pointer. The empty Picture is
  // how write_replot learns of it.
  if (cairo_surface_status(c.surface) != CAIRO_STATUS_SUCCESS) {
    release_canvas(c);
    return Picture{};
  }
  draw_canvas(c, screen, record);
  Picture picture = indexed_picture(c.surface, c.g.width, c.g.height);
  release_canvas(c);
  return picture;
}

bool write_replot(const std::string& path, ReplotFormat format, const ReplotOptions& options,
                  const Picture& screen, FigureRecord& record, const PictureKeys& keys,
                  const std::string& drawing, const std::string& description, ReplotReport& report,
                  std::string& error) {
  const ReplotPlan plan = plan_replot(options, screen, record);
  ReplotCanvas c;
  set_up_canvas(c, format, options, plan);
  report = ReplotReport{};
  // Runs before the counts are copied, so that points and rays_dropped tell what is left after the
  // budget.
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
  // An SVG has no shared surface, so this checks the PDF's alone. The canvas goes before pdf_out
  // is abandoned, as cairo's surface still refers to it.
  if (c.surface && cairo_surface_status(c.surface) != CAIRO_STATUS_SUCCESS) {
    release_canvas(c);
    if (format == ReplotFormat::pdf) abandon_replacing(pdf_out);
    error = cannot_write(path, "cairo cannot make a surface of that size");
    return false;
  }
  draw_canvas(c, screen, record);

  bool written = false;
  if (format == ReplotFormat::pdf) {
    // The document's last bytes reach pdf_out only here; finishing the file first would leave it
    // cut short.
    release_canvas(c);  // finishes the document
    written = finish_replacing(pdf_out, error);
  } else {
    const std::vector<SvgLayer> layers = finish_svg_layers(c);
    release_canvas(c);
    std::string svg;
    // The path is not opened until the layers have joined, so a failure here leaves an existing
    // file as it was.
    if (!join_svg_layers(layers, svg_metadata(keys, drawing), svg)) {
      error = cannot_write(path, "cairo's SVG could not be read back");
      return false;
    }
    written = write_text_file(path, svg, error);
  }
  return written;
}
