/*
 * Turns the drawing options into the size, style and marks of a picture, and decides whether the
 * plain screen will do or a re-plot is needed. drawing_words_of splits a text into pairs of option
 * and value without judging the values; choose_drawing checks those, then how they go together,
 * then the size that results, and stops at the first error. For a re-plot it writes its choice
 * back as text in the same words, so a new option has to be added to the reading and the writing
 * alike.
 */
#include "shot/shot_drawing.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "files/file_destination.h"
#include "program/layout.h"
#include "screen/quoted.h"

namespace {

// The largest dot: the screen's height.
constexpr double largest_dot = graphics_height;

bool parse_side(std::string_view text, int& side) {
  // Six characters at most keep the number well inside an int. A minus sign does parse;
  // choose_drawing refuses sides below 1.
  if (text.empty() || text.size() > 6) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), side);
  return error == std::errc() && end == text.data() + text.size();
}

bool parse_size(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find('x');
  return x != std::string_view::npos && parse_side(text.substr(0, x), width) &&
         parse_side(text.substr(x + 1), height);
}

bool parse_number(const std::string& text, double& value) {
  if (text.empty() || text.size() > 24) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // The whole text has to be used up, which refuses "2x", and strtod's infinities and NaN are
  // refused as not finite. The test for a space is needed because strtod skips leading ones.
  return end == text.c_str() + text.size() && std::isfinite(value) && text[0] != ' ';
}

std::string number_text(double value) {
  char text[32];
  // Nine significant digits without trailing zeros: 1.50 is written as 1.5.
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

const std::string size_bound = std::to_string(largest_replot_side) + " pixels a side and " +
                               std::to_string(largest_replot_pixels) + " in all (16384x12288)";

}  // namespace

bool is_drawing_option(const std::string& option) {
  return drawing_option_takes_value(option) || option == "--rays" || option == "--figure-only";
}

bool drawing_option_takes_value(const std::string& option) {
  return option == "--size" || option == "--scale" || option == "--style" || option == "--dot" ||
         option == "--mark";
}

bool choose_drawing(const std::string& out, const DrawingWords& words, DrawingChoice& choice,
                    std::string& error) {
  choice = DrawingChoice{};
  ReplotOptions& o = choice.options;
  // The area takes in one pixel around the figure on every side. With edges 10 and 20 it starts at
  // 9 and is 20 - 10 + 3 = 13 wide, columns 9 to 21.
  o.figure = ReplotArea{figure_left - 1, figure_top - 1, figure_right - figure_left + 3,
                        figure_bottom - figure_top + 3};
  // A FIFO, a device or standard output takes the PNG file whatever its name.
  if (!replot_format_of(out, choice.format) && destination(out).kind != DestinationKind::in_place) {
    error = quoted(out, quoted_path_most) + " has an extension of none of the files vorelint-shot "
            "writes: .png, .svg or .pdf";
    return false;
  }
  int width = 0, height = 0;  // 0: not given
  double scale = 0;           // 0: not given
  std::string dot_option, mark_option, rays_option;
  for (const auto& [option, value] : words) {
    if (option == "--size") {
      if (!parse_size(value, width, height) || width < 1 || height < 1) {
        error = "--size needs WIDTHxHEIGHT in pixels, such as 3840x2880";
        return false;
      }
      // A size cancels an earlier scale, and a scale an earlier size, so the later of the two wins
      // and the tests below find one of them at most.
      scale = 0;
    } else if (option == "--scale") {
      if (!parse_number(value, scale) || !(scale >= 1) || scale > largest_replot_side) {
        error = "--scale needs a number, 1 or more";
        return false;
      }
      width = height = 0;
    } else if (option == "--style") {
      if (value != "pixels" && value != "points") {
        error = "--style needs pixels or points";
        return false;
      }
      o.style = value == "points" ? ReplotStyle::points : ReplotStyle::pixels;
    } else if (option == "--dot") {
      if (!parse_number(value, o.dot) || !(o.dot > 0) || o.dot > largest_dot) {
        error = "--dot needs a size in screen pixels, more than 0 and at most 480";
        return false;
      }
      dot_option = option;
    } else if (option == "--mark") {
      if (value != "square" && value != "circle") {
        error = "--mark needs square or circle";
        return false;
      }
      o.mark = value == "circle" ? MarkShape::circle : MarkShape::square;
      mark_option = option;
    } else if (option == "--rays") {
      o.rays = true;
      rays_option = option;
    } else if (option == "--figure-only") {
      o.figure_only = true;
    }
  }
  // Judged after the loop, because --style may come after the options that depend on it. The
  // message names the first given of --dot, --mark and --rays, in that order.
  const std::string points_only = !dot_option.empty() ? dot_option : !mark_option.empty() ? mark_option : rays_option;
  if (!points_only.empty() && o.style != ReplotStyle::points) {
    error = points_only + " is for --style points";
    return false;
  }
  const ReplotArea area = o.figure_only ? o.figure : graphics_area;
  if (width == 0) {
    o.scale = scale > 0 ? scale : 1;
    // Capped at one more than the longest side: the conversion to int cannot overflow, and the
    // test below still refuses the size.
    width = static_cast<int>(std::min<double>(std::round(area.width * o.scale), largest_replot_side + 1));
    height = static_cast<int>(std::min<double>(std::round(area.height * o.scale), largest_replot_side + 1));
  } else {
    o.width = width;
    o.height = height;
  }
  if (width > largest_replot_side || height > largest_replot_side ||
      std::int64_t{width} * height > largest_replot_pixels) {
    error = std::string(o.width == 0 ? "--scale" : "--size") + " makes " + std::to_string(width) + "x" +
            std::to_string(height) + " pixels, more than a picture may have: at most " + size_bound;
    return false;
  }
  // A scale is at least 1 and cannot end up here, so the message speaks of --size alone. With
  // --figure-only the least size is the figure's, not the screen's.
  if (width < area.width || height < area.height) {
    error = "--size " + std::to_string(width) + "x" + std::to_string(height) + " is smaller than the " +
            (o.figure_only ? "figure's " : "screen's ") + std::to_string(area.width) + "x" +
            std::to_string(area.height);
    return false;
  }
  // The screen's own size, given or not, in pixels and as a PNG file: the screen itself.
  const bool own_size = o.width == 0 ? o.scale == 1 : width == graphics_width && height == graphics_height;
  choice.replot = choice.format != ReplotFormat::png || o.style == ReplotStyle::points || o.figure_only ||
                  !own_size;
  // The text stays empty for the plain screen, as choice was reset at the start.
  if (!choice.replot) return true;
  std::string& text = choice.text;
  // The size or scale and the style are written even where they are the defaults, the others only
  // where they differ, as in "--scale 2 --style points --dot 1.5".
  text = o.width != 0 ? "--size " + std::to_string(width) + "x" + std::to_string(height)
                      : "--scale " + number_text(o.scale);
  text += std::string(" --style ") + (o.style == ReplotStyle::points ? "points" : "pixels");
  if (o.style == ReplotStyle::points) {
    if (o.dot != 1) text += " --dot " + number_text(o.dot);
    if (o.mark == MarkShape::circle) text += " --mark circle";
    if (o.rays) text += " --rays";
  }
  if (o.figure_only) text += " --figure-only";
  return true;
}

bool drawing_words_of(const std::string& text, DrawingWords& words) {
  words.clear();
  std::istringstream in(text);
  for (std::string option; in >> option;) {
    if (!is_drawing_option(option)) return false;
    std::string value;
    // An option without a value is stored with an empty one: "--scale 2 --rays" gives the pairs
    // "--scale", "2" and "--rays", "". An option whose value is missing at the end makes the text
    // bad; words then still holds the pairs read before it.
    if (drawing_option_takes_value(option) && !(in >> value)) return false;
    words.emplace_back(option, value);
  }
  return true;
}
