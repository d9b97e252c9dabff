#include "shot/shot_options.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "screen/quoted.h"
#include "program/drawing_threads.h"
#include "shot/shot_drawing.h"

const char* const shot_usage =
    "usage: vorelint-shot [--state] [--max-polls N] [--threads N]\n"
    "                     [--gif OUT.gif [--frame-every N]] [DRAWING] (KEYS | --replay PICTURE) OUT\n"
    "                     | --help | --version\n"
    "Runs vorelint from start-up with the keys of KEYS and writes the screen to OUT (.png,\n"
    ".svg or .pdf; a name without an extension is a PNG file), with KEYS as the program\n"
    "took them inside (the picture's keys).\n"
    "KEYS: each character is one key press (a non-ASCII character gives its code page 437\n"
    "byte); <lt> is '<'; <enter> <esc> <space> <tab> <bs>;\n"
    "<up> <down> <left> <right> <home> <end> <pgup> <pgdn> <ins> <del> <f1>...<f12>;\n"
    "<code N> the character N, <scan N> the key without a character of scan code N;\n"
    "<after N> makes the next key a press during drawing, taken by poll N + 1; at the end,\n"
    "it ends the run at poll N + 1 after the last key.\n"
    "--replay PICTURE  the keys that a PNG, GIF, SVG or PDF file of vorelint or\n"
    "              vorelint-shot carries: OUT is that picture again, at its size and in its\n"
    "              style unless DRAWING says otherwise (the poll limit is then at least the\n"
    "              longest <after N> of its keys)\n"
    "--state       print the program's state after the picture\n"
    "--max-polls N stop with status 3 after more than N polls with no key (default 100000000)\n"
    "--threads N   draw with N threads, 1 to 64 (default: one a processor); the picture and\n"
    "              the state are the same with any number\n"
    "--gif OUT.gif also write the run as an animated GIF: a frame at every key, every N\n"
    "              polls while drawing, and the screen at the end, which OUT.png shows\n"
    "--frame-every N  the polls from one frame to the next while drawing (default 2000);\n"
    "              each frame adds 24 bytes or more: 1 on a long run writes gigabytes\n"
    "DRAWING (by default the screen itself, 640x480):\n"
    "--size WxH    the picture's size in pixels, from the screen's up to 16384x12288, the\n"
    "              screen at the largest scale that fits, in the middle\n"
    "--scale K     the same, K times the screen's size (any K from 1)\n"
    "--style pixels  the screen enlarged by whole steps, as the window shows it (the default)\n"
    "--style points  the figure re-plotted: every point at its own position, the curves\n"
    "              true curves, the text in the font enlarged by whole steps\n"
    "--dot D       points: each point a mark of D screen pixels (default 1, more than 0)\n"
    "--mark square|circle  points: the marks' shape (default square)\n"
    "--rays        points: each ray a line through its points of each colour\n"
    "--figure-only the framed figure alone, without the panel\n"
    "Exit status: 0 done, 1 the program stopped with an error, 2 bad command line or keys\n"
    "(also a picture without keys or with damaged ones),\n"
    "3 the poll limit was reached, 4 the picture could not be written.\n";

namespace {

bool parse_count(std::string_view text, std::int64_t& count) {
  if (text.empty() || text.size() > 18) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count >= 0;
}

// Checks the option's value and puts it into the options; the error when it is bad.
std::string take_value(std::string_view option, std::string_view value, ShotOptions& options) {
  if (option == "--max-polls") {
    if (!parse_count(value, options.max_polls)) return "--max-polls needs a whole number";
    options.max_polls_given = true;
  } else if (option == "--threads") {
    std::int64_t threads = 0;
    if (!parse_count(value, threads) || threads < 1 || threads > max_drawing_threads) {
      return "--threads needs a whole number from 1 to 64";
    }
    options.threads = static_cast<int>(threads);
  } else if (option == "--frame-every") {
    if (!parse_count(value, options.frame_every) || options.frame_every == 0) {
      return "--frame-every needs a whole number of polls, 1 or more";
    }
  } else if (is_drawing_option(std::string(option))) {
    options.drawing.emplace_back(option, value);
  } else if (option == "--replay") {
    if (value.empty()) return "--replay needs the name of a PNG or GIF file";
    options.replay = value;
  } else {
    if (value.empty()) return "--gif needs the name of the GIF file";
    options.gif = value;
  }
  return "";
}

bool takes_value(std::string_view option) {
  return option == "--max-polls" || option == "--threads" || option == "--frame-every" ||
         option == "--replay" || option == "--gif" || drawing_option_takes_value(std::string(option));
}

// The options that take no value: true when the option is one.
bool take_flag(std::string_view option, ShotOptions& options) {
  if (option == "--help") options.help = true;
  else if (option == "--version") options.version = true;
  else if (option == "--state") options.report_state = true;
  else if (option == "--rays" || option == "--figure-only") options.drawing.emplace_back(option, "");
  else return false;
  return true;
}

std::string check_operands(const std::vector<std::string>& operands, ShotOptions& options) {
  if (!options.replay.empty() && operands.size() != 1) {
    return "expected OUT after --replay PICTURE";
  }
  if (options.replay.empty() && operands.size() != 2) return "expected KEYS and OUT";
  if (options.frame_every != 0 && options.gif.empty()) return "--frame-every is for --gif";
  if (operands.size() == 2) options.keys = operands[0];
  options.out = operands.back();
  return "";
}

// A value missing at the end of the line: the option's own message, as for an empty one.
std::string missing_value(std::string_view option) {
  ShotOptions unused;
  return take_value(option, "", unused).empty() ? std::string(option) + " needs a value"
                                                : take_value(option, "", unused);
}

}  // namespace

bool read_shot_options(int argc, char** argv, ShotOptions& options, std::string& error) {
  std::vector<std::string> operands;
  for (int i = 1; i < argc && !options.help && !options.version; ++i) {
    const std::string_view argument = argv[i];
    const std::size_t equals = argument.find('=');
    const std::string_view option = argument.substr(0, equals);
    const bool is_option = argument.size() > 2 && argument.substr(0, 2) == "--";
    if (argument == "--") {
      for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
    } else if (is_option && takes_value(option)) {
      if (equals == std::string_view::npos && i + 1 == argc) {
        error = missing_value(option);
        return false;
      }
      const std::string_view value = equals != std::string_view::npos
                                         ? argument.substr(equals + 1)
                                         : std::string_view(argv[++i]);
      error = take_value(option, value, options);
      if (!error.empty()) return false;
    } else if (is_option && equals == std::string_view::npos && take_flag(option, options)) {
    } else if (is_option) {
      error = take_flag(option, options) ? std::string(option) + " takes no value"
                                         : "unknown option " + quoted(argument, quoted_most);
      return false;
    } else {
      operands.emplace_back(argument);
    }
  }
  if (options.help || options.version) return true;
  error = check_operands(operands, options);
  return error.empty();
}
