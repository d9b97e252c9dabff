#include "faces/terminal/pixel_raster.h"

#include <algorithm>

#include "screen/face.h"

namespace {

// How much of source pixel i (of `from`) lies under target pixel j (of `to`), in units of
// 1 / to of a source pixel: source pixel i spans [i * to, (i + 1) * to), target pixel j
// spans [j * from, (j + 1) * from) in those units. Each target pixel's weights add up to
// `from`.
struct Span {
  int first = 0;               // the first source pixel under the target pixel
  std::vector<int> weights;    // of it and the ones after it
};

std::vector<Span> spans(int from, int to) {
  std::vector<Span> out(static_cast<std::size_t>(to));
  for (int j = 0; j < to; ++j) {
    const long begin = static_cast<long>(j) * from, end = begin + from;
    Span& span = out[static_cast<std::size_t>(j)];
    span.first = static_cast<int>(begin / to);
    for (long i = span.first; i * to < end; ++i) {
      const long overlap = std::min(end, (i + 1) * to) - std::max(begin, i * to);
      span.weights.push_back(static_cast<int>(overlap));
    }
  }
  return out;
}

}  // namespace

void fill_enlarged(Raster& raster, const std::uint8_t* pixels, int scale) {
  scale = std::max(scale, 1);
  raster.width = graphics_width * scale;
  raster.height = graphics_height * scale;
  raster.rgb = false;
  raster.values.resize(static_cast<std::size_t>(raster.width) * raster.height);
  for (int y = 0; y < raster.height; ++y) {
    std::uint32_t* line = &raster.values[static_cast<std::size_t>(y) * raster.width];
    if (y % scale != 0) {
      std::copy_n(line - raster.width, raster.width, line);  // the row above again
      continue;
    }
    const std::uint8_t* source = pixels + (y / scale) * graphics_width;
    for (int x = 0; x < graphics_width; ++x) {
      std::fill_n(line + x * scale, scale, static_cast<std::uint32_t>(source[x] & 15));
    }
  }
}

void fill_area_average(Raster& raster, const std::uint8_t* pixels, int width, int height) {
  width = std::clamp(width, 1, graphics_width);
  height = std::clamp(height, 1, graphics_height);
  raster.width = width;
  raster.height = height;
  raster.rgb = true;
  raster.values.resize(static_cast<std::size_t>(width) * height);
  // A few hundred spans, beside the 307,200 pixels they weigh.
  const std::vector<Span> across = spans(graphics_width, width);
  const std::vector<Span> down = spans(graphics_height, height);
  // Each screen row averaged across first, in units of 1 / width; then down, in units of
  // 1 / height; the sum of one channel is at most 255 * 640 * 480, well inside an int.
  std::vector<int> rows(static_cast<std::size_t>(graphics_height) * width * 3);
  for (int y = 0; y < graphics_height; ++y) {
    const std::uint8_t* source = pixels + y * graphics_width;
    int* row = &rows[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x) {
      const Span& span = across[static_cast<std::size_t>(x)];
      int red = 0, green = 0, blue = 0;
      for (std::size_t i = 0; i < span.weights.size(); ++i) {
        const Rgb& color = palette[source[span.first + static_cast<int>(i)] & 15];
        red += color.red * span.weights[i];
        green += color.green * span.weights[i];
        blue += color.blue * span.weights[i];
      }
      row[3 * x] = red;
      row[3 * x + 1] = green;
      row[3 * x + 2] = blue;
    }
  }
  const int whole = graphics_width * graphics_height;
  for (int y = 0; y < height; ++y) {
    const Span& span = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      int sums[3] = {0, 0, 0};
      for (std::size_t i = 0; i < span.weights.size(); ++i) {
        const int* row = &rows[(static_cast<std::size_t>(span.first) + i) * width * 3];
        for (int channel = 0; channel < 3; ++channel) sums[channel] += row[3 * x + channel] * span.weights[i];
      }
      auto level = [&](int sum) { return static_cast<std::uint8_t>((sum + whole / 2) / whole); };
      raster.values[static_cast<std::size_t>(y) * width + x] =
          rgb_value(level(sums[0]), level(sums[1]), level(sums[2]));
    }
  }
}
