#pragma once
// The application icon: the figure cut out of a picture of the graphics screen and
// scaled down, with the viewport's fill made transparent.
#include <cstdint>
#include <vector>

#include "program/layout.h"
#include "screen/picture.h"

struct RgbaImage {
  int size = 0;                     // width and height
  std::vector<std::uint8_t> pixels;  // red, green, blue, alpha: 4 bytes a pixel, row by row
};

// The figure's disc: every ray of a figure drawn around the starting centre (250, 240
// in the viewport) ends within ray_points pixels of it, since a point lies as far from
// the centre as its radius. The square around it that the icon shows, in screen pixels:
constexpr int disc_center_x = figure_left + 250;
constexpr int disc_center_y = figure_top + 240;
constexpr int disc_radius = ray_points;
constexpr int disc_left = disc_center_x - disc_radius;
constexpr int disc_top = disc_center_y - disc_radius;
constexpr int disc_side = 2 * disc_radius;

// Scales the figure square of a 640 x 480 picture to size x size by averaging the area
// each icon pixel covers; what lies outside the figure's disc is transparent.
RgbaImage figure_icon(const Picture& screen_picture, int size);
