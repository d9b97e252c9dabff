/*
 * Brackets a run with the recording a re-plot needs, then writes the picture from the screen and
 * that record. The caller keeps one ShotReplot through all three steps: begin before the run, end
 * after it, write last. Writing reads the screen's current picture, keys and description, so no
 * other run may come between.
 */
#include "shot/shot_replot.h"

#include <cstdio>

#include "files/png_file.h"
#include "program/layout.h"
#include "screen/face.h"
#include "screen/picture.h"
#include "screen/quoted.h"

void begin_shot_replot(ShotReplot& replot, const DrawingChoice& choice) {
  replot.choice = choice;
  const ReplotOptions& options = choice.options;
  // Only the points style is recorded; otherwise recording stays false and the end step has
  // nothing to stop. The run that counts video frames comes before this call, so its points stay
  // out.
  if (!choice.replot || options.style != ReplotStyle::points) return;
  FigureRecord& record = replot.record;
  record.geometry = replot_geometry_of(options, false);
  record.rays = options.rays;
  record.centre_x = figure_centre_x;
  record.centre_y = figure_centre_y;
  start_figure_record(record);
  replot.recording = true;
}

void end_shot_replot(ShotReplot& replot) {
  if (replot.recording) stop_figure_record();
  replot.recording = false;
}

namespace {

void tell_of_marks(const ReplotReport& report, const std::string& out) {
  const std::string name = quoted(out, quoted_path_most);
  if (report.rays_dropped > 0) {
    std::fprintf(stderr, "vorelint-shot: %s: the earliest %llu rays are left out: a picture keeps "
                 "at most %llu points of rays\n", name.c_str(),
                 static_cast<unsigned long long>(report.rays_dropped),
                 static_cast<unsigned long long>(ray_vertex_budget));
  }
  // Silent when nothing was merged: 1000 points as 1000 marks say nothing, as 400 marks they are
  // reported.
  if (report.marks == 0 || report.marks >= report.points) return;
  std::fprintf(stderr, "vorelint-shot: %s: %llu points drawn as %llu marks, the points on one output "
               "pixel merged", name.c_str(), static_cast<unsigned long long>(report.points),
               static_cast<unsigned long long>(report.marks));
  // A grid of 2 adds "2x2 pixels" to the same line, which is why the newline comes last.
  if (report.grid > 1) {
    std::fprintf(stderr, ", and then those on %dx%d pixels, to keep the file within %llu marks",
                 report.grid, report.grid, static_cast<unsigned long long>(vector_mark_budget));
  }
  std::fputs("\n", stderr);
}

}  // namespace

bool write_shot_picture(ShotReplot& replot, const std::string& out, std::string& error) {
  const DrawingChoice& choice = replot.choice;
  if (!choice.replot) return write_png(out, screen_picture(), error, screen_key_script(), screen_description());
  ReplotReport report;
  if (!write_replot(out, choice.format, choice.options, screen_picture(), replot.record,
                    screen_key_script(), choice.text, screen_description(), report, error)) {
    return false;
  }
  // The report is read only after a successful write, and a PNG re-plot gets no message.
  if (choice.format != ReplotFormat::png) tell_of_marks(report, out);
  return true;
}
