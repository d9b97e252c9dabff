#pragma once
// Observers of what the services draw on the graphics screen, for a record of the screen
// as the calls that drew it rather than as its pixels (a figure re-plotted at another
// size). Each is told after its service has drawn, in the program's order; unset, an
// observer costs the test of a pointer. The points come to the plot observer
// (observe_plots, face.h).
#include "screen/screen_model.h"

// An ellipse as draw_ellipse drew it: its centre in screen pixels, its radius, its colour,
// its aspect as k/256 (scaling the vertical offsets, or the horizontal ones when wide),
// and the viewport that clipped it.
struct EllipseCall {
  int x = 0, y = 0;
  int radius = 0;
  int color = 0;
  int k = 256;
  bool wide = false;
  Viewport clip;
};

struct DrawingObserver {
  // A glyph in mode 12 at the text cell (row, column), from 1, in its colour.
  void (*glyph)(int row, int column, unsigned char character, int color);
  void (*ellipse)(const EllipseCall& ellipse);
  // set_viewport: the new viewport, filled and framed.
  void (*viewport)(const Viewport& viewport, int fill, int frame);
  // The whole screen blank: a mode set, clear_screen.
  void (*cleared)();
  // The graphics screen moved up by a text row (text printed below the last row).
  void (*scrolled)();
};

extern const DrawingObserver* drawing_observer;
