#pragma once
// What a re-plot draws, as a few kinds of shapes in the output's coordinates, from the
// screen's picture (the pixels style) or the record of the run (the points style): the one
// account of a re-plot's geometry, which cairo's files (replot_canvas.cpp) and the web
// page's own drawing both follow. The shapes come in the program's order, each in a layer:
// a colour's (0 to 15), the backgrounds' or the panel's text.
#include <string>

#include "files/figure_record.h"
#include "files/replot_file.h"

constexpr int background_layer = 16, panel_layer = 17, replot_layers = 18;

// A rectangle of the output, from (left, top) up to (not including) (right, bottom).
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
};

// An ellipse's centre and radii, across and down.
struct Curve {
  double x = 0, y = 0, across = 0, down = 0;
};

// Each shape as it comes. Everything but a mark and a run is drawn at once, over what came
// before it, within its clip; marks and runs may wait to be drawn with others of their
// colour: runs never overlap, and marks overlap only where the plan says so.
struct Painter {
  void* self;
  // Filled boxes.
  void (*boxes)(void* self, int layer, int color, const Box* boxes, int count, const Box& clip);
  // A run of pixels of one colour, in the pixels style.
  void (*run)(void* self, int color, const Box& box);
  // An ellipse's line, `width` wide.
  void (*curve)(void* self, int color, const Curve& curve, double width, const Box& clip);
  // A rectangle's outline, `width` wide, its line's middle on the box's edges.
  void (*outline)(void* self, int color, const Box& box, double width, const Box& clip);
  // The marks from here on are clipped to this box.
  void (*marks_clip)(void* self, const Box& clip);
  // A point's mark (or a ray's point, which may begin a new ray), centred on (x, y).
  void (*mark)(void* self, int color, double x, double y, bool ray_start);
};

struct ReplotPlan {
  ReplotStyle style = ReplotStyle::pixels;
  ReplotGeometry g;
  Box area;                    // the part of the screen shown
  bool marks_overlap = false;  // a mark may cover another output pixel than its own
};

// A screen the record cannot say (the text screen, or one that text moved up) is drawn as
// its pixels, at a whole scale.
ReplotPlan plan_replot(const ReplotOptions& options, const Picture& screen, const FigureRecord& record);

// Tells the painter every shape of the re-plot, the output's black first.
void paint_replot(const Painter& painter, const ReplotPlan& plan, const Picture& screen,
                  const FigureRecord& record);

// The layer's name as a person sees it ("12 light red", "background", "panel") and its id.
std::string layer_name(int layer);
std::string layer_id(int layer);
