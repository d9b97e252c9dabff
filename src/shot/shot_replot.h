#pragma once
// The picture the tool writes at the end: the screen's own PNG file, or a re-plot of the
// run, whose record is kept while it runs (see files/figure_record.h).
#include <string>

#include "files/figure_record.h"
#include "shot/shot_drawing.h"

struct ShotReplot {
  DrawingChoice choice;
  FigureRecord record;
  bool recording = false;
};

// Before the run: starts the record where the choice needs one.
void begin_shot_replot(ShotReplot& replot, const DrawingChoice& choice);
// After the run.
void end_shot_replot(ShotReplot& replot);
// Writes the picture of the screen as the run left it, with its keys; says on standard
// error what became of the points in a vector file where some were merged or dropped.
bool write_shot_picture(ShotReplot& replot, const std::string& out, std::string& error);
