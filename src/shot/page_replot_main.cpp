// The web page's re-plots (web/replot.js, in a worker of their own: web/replot_worker.js),
// where cairo is not to be had: the picture tool's run of a screen's keys with its record,
// told to the page as the shapes of replot_drawing.h, which the page draws itself on a
// canvas (a PNG file) or as an SVG file; and the PNG file of the canvas's colours, with
// the keys and the drawing options, as the picture tool writes it.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "files/picture_keys.h"
#include "files/png_file.h"
#include "files/replot_drawing.h"
#include "screen/face.h"
#include "screen/key_script.h"
#include "screen/picture.h"
#include "screen/screen_model.h"
#include "shot/shot_drawing.h"
#include "shot/shot_options.h"
#include "shot/shot_replot.h"
#include "shot/shot_run.h"

namespace {

// The shapes, each its kind, then its numbers (see web/replot.js):
//   0 the output: width, height, the marks' side (the first)
//   1 boxes:   layer, colour, count, the clip's 4 edges, each box's 4 edges
//   2 run:     colour, 4 edges
//   3 curve:   colour, x, y, across, down, width, the clip's 4 edges
//   4 outline: colour, 4 edges, width, the clip's 4 edges
//   5 marks' clip: 4 edges
//   6 mark:    colour, x, y, whether it begins a ray
std::vector<float> shapes;
std::string drawing;  // the drawing options of the last re-plot
PictureKeys keys;     // and the keys of its screen
std::string description;  // and its screen in words
std::string png;      // the last PNG file made

void put(std::initializer_list<double> numbers) {
  for (double number : numbers) shapes.push_back(static_cast<float>(number));
}
void put_box(const Box& b) { put({b.left, b.top, b.right, b.bottom}); }

void on_boxes(void*, int layer, int color, const Box* boxes, int count, const Box& clip) {
  put({1, static_cast<double>(layer), static_cast<double>(color), static_cast<double>(count)});
  put_box(clip);
  for (int i = 0; i < count; ++i) put_box(boxes[i]);
}
void on_run(void*, int color, const Box& box) {
  put({2, static_cast<double>(color)});
  put_box(box);
}
void on_curve(void*, int color, const Curve& c, double width, const Box& clip) {
  put({3, static_cast<double>(color), c.x, c.y, c.across, c.down, width});
  put_box(clip);
}
void on_outline(void*, int color, const Box& box, double width, const Box& clip) {
  put({4, static_cast<double>(color)});
  put_box(box);
  put({width});
  put_box(clip);
}
void on_marks_clip(void*, const Box& clip) {
  put({5});
  put_box(clip);
}
void on_mark(void*, int color, double x, double y, bool ray_start) {
  put({6, static_cast<double>(color), x, y, ray_start ? 1.0 : 0.0});
}

}  // namespace

extern "C" {

// Runs the keys of a screen (a key script) and keeps the shapes of its re-plot with the
// drawing options (the picture tool's words, "--size 3840x2880 --style points"); the
// shapes' count of numbers, or -1 when the keys or the options are bad.
EMSCRIPTEN_KEEPALIVE int replot_keys(const char* script, const char* words) {
  shapes.clear();
  DrawingWords options;
  DrawingChoice choice;
  std::string error;
  KeyScript parsed = parse_key_script(script);
  if (!parsed.error.empty() || !drawing_words_of(words, options) ||
      !choose_drawing("replot.svg", options, choice, error)) {
    return -1;
  }
  ShotReplot replot;
  begin_shot_replot(replot, choice);
  run_scripted(std::move(parsed.keys), replay_poll_limit(longest_after(parsed)), parsed.end_after);
  end_shot_replot(replot);
  const Picture screen = screen_picture();
  FigureRecord& record = replot.record;
  const ReplotPlan plan = plan_replot(choice.options, screen, record);
  if (plan.style == ReplotStyle::points && !choice.options.rays) merge_marks(record);
  put({0, static_cast<double>(plan.g.width), static_cast<double>(plan.g.height),
       choice.options.dot * plan.g.scale});
  const Painter painter{nullptr, on_boxes, on_run, on_curve, on_outline, on_marks_clip, on_mark};
  paint_replot(painter, plan, screen, record);
  drawing = choice.text;
  keys = screen_key_script();
  description = screen_description();
  return static_cast<int>(shapes.size());
}

EMSCRIPTEN_KEEPALIVE const float* replot_shapes() { return shapes.data(); }
EMSCRIPTEN_KEEPALIVE const char* replot_drawing() { return drawing.c_str(); }
// The 16 colours, 3 bytes each, and the program's name, for the SVG file.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* replot_palette() { return &palette[0].red; }
EMSCRIPTEN_KEEPALIVE const char* replot_software() { return software_name(); }
// The PNG file of the last re-plot's colours (width x height colour numbers, row by row),
// with its keys, description and drawing options; its size, or -1.
EMSCRIPTEN_KEEPALIVE int replot_png(const std::uint8_t* colours, int width, int height) {
  Picture picture{width, height, std::vector<std::uint8_t>(colours, colours + static_cast<std::size_t>(width) * height)};
  return encode_png_file(picture, keys, png, description, drawing) ? static_cast<int>(png.size()) : -1;
}
EMSCRIPTEN_KEEPALIVE const char* replot_png_bytes() { return png.data(); }

}
