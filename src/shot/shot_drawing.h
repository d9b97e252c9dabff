#pragma once
// What the picture tool draws: the screen itself at 640 x 480 (the default), or a
// re-plot at another size, in another style or format (files/replot_file.h), from the
// drawing options: --size WxH or --scale K, --style pixels|points, --dot D,
// --mark square|circle, --rays, --figure-only. A re-plot's file carries its options in
// the picture tool's own words, and --replay takes them where the command line gives none.
#include <string>
#include <utility>
#include <vector>

#include "files/replot_file.h"

using DrawingWords = std::vector<std::pair<std::string, std::string>>;

// Whether an option is a drawing option, and whether it takes a value.
bool is_drawing_option(const std::string& option);
bool drawing_option_takes_value(const std::string& option);

struct DrawingChoice {
  ReplotFormat format = ReplotFormat::png;
  ReplotOptions options;
  bool replot = false;  // else the screen's own 640 x 480 PNG file
  std::string text;     // the options in the tool's words, for the file ("" for the screen)
};

// The choice for OUT and these options, the later of an option winning; false with the
// message (naming the option) when one is bad, they do not go together, or OUT's
// extension is none of .png, .svg and .pdf (a name without one, and a FIFO, a device or
// standard output of any name, take a PNG file).
bool choose_drawing(const std::string& out, const DrawingWords& words, DrawingChoice& choice,
                    std::string& error);

// A picture's drawing text as options; false when it is not the tool's words.
bool drawing_words_of(const std::string& text, DrawingWords& words);
