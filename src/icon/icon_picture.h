#pragma once
// The application icon: the figure cut out of a picture of the graphics screen and
// scaled down, with the viewport's fill made transparent.
#include <cstdint>
#include <vector>

#include "screen/picture.h"

struct RgbaImage {
  int size = 0;                     // width and height
  std::vector<std::uint8_t> pixels;  // red, green, blue, alpha: 4 bytes a pixel, row by row
};

// The figure's disc: every ray of a figure drawn around the starting centre (250, 240
// in the viewport that starts at 150, 1) ends within 238 pixels of it, on the screen
// at (400, 241). The square around it that the icon shows, in screen pixels:
constexpr int figure_center_x = 400;
constexpr int figure_center_y = 241;
constexpr int figure_radius = 238;
constexpr int figure_left = figure_center_x - figure_radius;
constexpr int figure_top = figure_center_y - figure_radius;
constexpr int figure_side = 2 * figure_radius;

// Scales the figure square of a 640 x 480 picture to size x size by averaging the area
// each icon pixel covers; what lies outside the figure's disc is transparent.
RgbaImage figure_icon(const Picture& screen_picture, int size);
