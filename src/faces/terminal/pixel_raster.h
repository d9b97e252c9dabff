#pragma once
// The graphics screen at the size a pixel picture has in the terminal. At a whole-number
// scale each pixel is the screen's colour number, enlarged; below 1x each pixel is the
// area average of the screen pixels under it, in 24-bit RGB, so that thin strokes (the
// text of the panel) fade instead of vanishing.
#include <cstdint>
#include <vector>

struct Raster {
  int width = 0, height = 0;
  bool rgb = false;  // values are 0xRRGGBB; else colour numbers 0 to 15
  std::vector<std::uint32_t> values;  // row by row
  std::uint32_t at(int x, int y) const { return values[static_cast<std::size_t>(y) * width + x]; }
};

// The 640 x 480 colour numbers enlarged `scale` times (1 or more).
void fill_enlarged(Raster& raster, const std::uint8_t* pixels, int scale);
// The 640 x 480 colour numbers shrunk to width x height (each at most 640 x 480): each
// pixel the average of the screen's colours over the area it covers, to the nearest level.
void fill_area_average(Raster& raster, const std::uint8_t* pixels, int width, int height);

constexpr std::uint32_t rgb_value(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
}
