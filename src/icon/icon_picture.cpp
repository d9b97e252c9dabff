/*
 * Shrinks the disc's square by area averaging: figure_icon maps each icon pixel to a rectangle of
 * source pixels, sum_area totals their palette colours by overlap, and the totals become straight,
 * not premultiplied, RGBA. Coordinates count from the square's corner until the picture is
 * indexed.
 */
#include "icon_picture.h"

#include <algorithm>
#include <cmath>

#include "screen/screen.h"

namespace {

// Colours are weighted by opaque, the area inside the disc; area also counts what lies outside.
struct Sum {
  double red = 0, green = 0, blue = 0, opaque = 0, area = 0;
};

// The part of the source pixel [pixel, pixel + 1) inside [from, to).
double overlap(int pixel, double from, double to) {
  return std::max(0.0, std::min<double>(pixel + 1, to) - std::max<double>(pixel, from));
}

// Square pixel offsets from the centre: within a radius of 238.5, r * r + r rounds it.
bool inside_disc(int x, int y) {
  int dx = x - disc_radius, dy = y - disc_radius;
  return dx * dx + dy * dy <= disc_radius * disc_radius + disc_radius;
}

// With a scale of 2.5, icon column 1 spans 2.5 to 5, so source columns 2, 3 and 4 weigh 0.5, 1 and
// 1.
Sum sum_area(const Picture& picture, double x0, double x1, double y0, double y1) {
  Sum sum;
  for (int y = static_cast<int>(y0); y < y1; ++y) {
    double height = overlap(y, y0, y1);
    for (int x = static_cast<int>(x0); x < x1; ++x) {
      double weight = height * overlap(x, x0, x1);
      sum.area += weight;
      if (!inside_disc(x, y)) continue;
      std::uint8_t color = picture.colors[static_cast<std::size_t>(disc_top + y) *
                                              picture.width + disc_left + x];
      sum.red += weight * palette[color].red;
      sum.green += weight * palette[color].green;
      sum.blue += weight * palette[color].blue;
      sum.opaque += weight;
    }
  }
  return sum;
}

std::uint8_t channel(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

RgbaImage figure_icon(const Picture& picture, int size) {
  RgbaImage icon{size, std::vector<std::uint8_t>(static_cast<std::size_t>(size) * size * 4)};
  double scale = static_cast<double>(disc_side) / size;
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      Sum sum = sum_area(picture, column * scale, (column + 1) * scale,
                         row * scale, (row + 1) * scale);
      std::uint8_t* pixel = &icon.pixels[(static_cast<std::size_t>(row) * size + column) * 4];
      // Dividing by opaque alone keeps edge colours undarkened; with nothing inside the disc, the
      // pixel stays zero.
      if (sum.opaque > 0) {
        pixel[0] = channel(sum.red / sum.opaque);
        pixel[1] = channel(sum.green / sum.opaque);
        pixel[2] = channel(sum.blue / sum.opaque);
      }
      // Half covered gives 127.5, rounded to 128.
      pixel[3] = channel(255 * sum.opaque / sum.area);
    }
  }
  return icon;
}
