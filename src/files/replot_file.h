#pragma once
// The screen of a run at any size, as a PNG, SVG or PDF file drawn by cairo from one set
// of calls. Two styles: pixels, the screen enlarged by whole steps (as the window shows
// it); points, the figure re-plotted from its record (figure_record.h): every point at its
// own position as a dot, the frame, the ring and the centre circle as true curves (at
// 1x, the program's own pixels of them), the text as the font's glyphs enlarged by whole
// steps. The text screen is drawn as pixels in both styles.
//
// In an SVG file each colour is a layer of its own (a group with an id and Inkscape's
// layer attributes), beside one for the backgrounds and one for the panel's text; a layer
// draws its things in the program's order, and the layers lie one over the other in the
// order in which their colours were last drawn. A PNG or PDF file draws everything in the
// program's order.
#include <cstdint>
#include <string>

#include "files/figure_record.h"
#include "files/picture_keys.h"
#include "screen/picture.h"

enum class ReplotStyle { pixels, points };
enum class MarkShape { square, circle };
enum class ReplotFormat { png, svg, pdf };

struct ReplotOptions {
  // The output's size in its pixels; 0: scale times the size of the part of the screen
  // shown (the graphics screen, the text screen or the figure).
  int width = 0, height = 0;
  double scale = 1;
  ReplotStyle style = ReplotStyle::pixels;
  double dot = 1;  // the side (or diameter) of a point's mark, in screen pixels
  MarkShape mark = MarkShape::square;
  bool rays = false;         // each ray as lines through its points of each colour
  bool figure_only = false;  // the framed viewport alone, without the panel
  ReplotArea figure;         // the framed viewport, in screen pixels
};

// A vector file holds at most this many marks: more are merged on a coarser grid of
// output pixels (the last point of each block of grid x grid pixels kept), so that an SVG
// file stays within 36 MB (at most 70 bytes a mark, and 1 MB for the rest) however many
// points the figure has.
constexpr std::uint64_t vector_mark_budget = 500'000;

// The format a file name asks for: .png, .svg or .pdf (in any case), or a name without
// an extension (a PNG file); false, a PNG file, for any other extension.
bool replot_format_of(const std::string& path, ReplotFormat& format);

// The part of the screen shown: the whole graphics or text screen, or the framed
// viewport alone.
ReplotArea replot_area(const ReplotOptions& options, bool text_screen);
// Where the output puts the screen for these options.
ReplotGeometry replot_geometry_of(const ReplotOptions& options, bool text_screen);

// What became of the figure's points in a vector file, for the person to be told.
struct ReplotReport {
  std::uint64_t points = 0;  // points drawn
  std::uint64_t marks = 0;   // marks in the file (points on one output pixel merged)
  int grid = 1;              // the block of output pixels merged into one mark
  std::uint64_t rays_dropped = 0;
};

// The re-plot as a PNG file has it, in colour numbers (a test's look at it).
Picture replot_picture(const ReplotOptions& options, const Picture& screen, FigureRecord& record);

// Whether this build draws re-plots: the native one, with cairo, does; the picture tool
// for node does not.
bool replots_made();

// Draws the screen as it stands (its picture `screen`, and for the points style the
// record of the run, whose geometry is replot_geometry_of these options) into path as
// `format`, with the keys and the drawing options (the picture tool's own words) that make
// it again, and a PNG file with the screen's description in words; false with the message
// when it cannot be written. The record's marks may be merged on the way.
bool write_replot(const std::string& path, ReplotFormat format, const ReplotOptions& options,
                  const Picture& screen, FigureRecord& record, const PictureKeys& keys,
                  const std::string& drawing, const std::string& description, ReplotReport& report,
                  std::string& error);
