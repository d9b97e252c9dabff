/*
 * Reads a file's format from its name, and works out the part of the screen shown and the output's
 * size from the options.
 */
#include <cctype>
#include <cmath>

#include "files/replot_file.h"

bool replot_format_of(const std::string& path, ReplotFormat& format) {
  const std::size_t slash = path.rfind('/');
  const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  const std::size_t dot = name.rfind('.');
  format = ReplotFormat::png;
  // The folder is cut off first, so "a.b/plot" has no extension; nor has ".svg", whose dot comes
  // first.
  if (dot == std::string::npos || dot == 0) return true;
  std::string extension = name.substr(dot + 1);
  for (char& ch : extension) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (extension == "png") return true;
  if (extension == "svg") format = ReplotFormat::svg;
  else if (extension == "pdf") format = ReplotFormat::pdf;
  else return false;
  return true;
}

ReplotArea replot_area(const ReplotOptions& options, bool text_screen) {
  if (text_screen) return text_area;
  if (options.figure_only) return options.figure;
  return graphics_area;
}

ReplotGeometry replot_geometry_of(const ReplotOptions& options, bool text_screen) {
  const ReplotArea area = replot_area(options, text_screen);
  int width = options.width, height = options.height;
  // Width alone decides: at 0 the height is replaced too, so an area of 640 at scale 1.5 gives
  // 960; otherwise both are used as given.
  if (width == 0) {
    width = static_cast<int>(std::round(area.width * options.scale));
    height = static_cast<int>(std::round(area.height * options.scale));
  }
  return replot_geometry(width, height, area, text_screen || options.style == ReplotStyle::pixels);
}
