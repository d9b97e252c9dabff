/*
 * Turns a list of pixel values into a palette and one palette index per pixel. The distinct values
 * are counted into one sorted array, and each box is a range of positions in it, so a split
 * reorders colours only inside its own range and leaves the other boxes valid. A box must be
 * measured before it is split, since the split reads its widest channel and pixel count.
 */
#include "faces/terminal/color_reduction.h"

#include <algorithm>
#include <array>

namespace {

struct Color {
  std::uint32_t value = 0;
  int count = 0;  // pixels of this colour
  int box = 0;
  // Channel 0 is the highest of the three bytes: for 0x123456, c = 1 shifts by 8 and gives 0x34.
  int channel(int c) const { return static_cast<int>(value >> (16 - 8 * c)) & 255; }
};

struct Box {
  int begin = 0, end = 0;  // its colours
  int widest = 0, range = 0;
  long pixels = 0;
};

void measure(Box& box, const std::vector<Color>& colors) {
  int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
  box.pixels = 0;
  for (int i = box.begin; i < box.end; ++i) {
    for (int c = 0; c < 3; ++c) {
      low[c] = std::min(low[c], colors[static_cast<std::size_t>(i)].channel(c));
      high[c] = std::max(high[c], colors[static_cast<std::size_t>(i)].channel(c));
    }
    box.pixels += colors[static_cast<std::size_t>(i)].count;
  }
  box.widest = 0;
  for (int c = 1; c < 3; ++c) {
    if (high[c] - low[c] > high[box.widest] - low[box.widest]) box.widest = c;
  }
  box.range = high[box.widest] - low[box.widest];
}

// Splits the box at the median of its pixels along its widest channel; the upper half
// becomes a new box.
Box split(Box& box, std::vector<Color>& colors) {
  const auto first = colors.begin() + box.begin, last = colors.begin() + box.end;
  const int c = box.widest;
  std::sort(first, last, [c](const Color& a, const Color& b) {
    return a.channel(c) != b.channel(c) ? a.channel(c) < b.channel(c) : a.value < b.value;
  });
  long below = 0;
  int at = box.begin;
  while (at < box.end - 1 && 2 * (below + colors[static_cast<std::size_t>(at)].count) <= box.pixels) {
    below += colors[static_cast<std::size_t>(at++)].count;
  }
  // Neither half may be empty. With counts 5, 1, 1 the loop stops at once (2 * 5 > 7), and the
  // clamp moves the cut past the first colour. The box needs at least two colours, or the clamp's
  // bounds would cross.
  at = std::clamp(at, box.begin + 1, box.end - 1);
  Box upper{at, box.end};
  box.end = at;
  measure(box, colors);
  measure(upper, colors);
  return upper;
}

}  // namespace

std::vector<Rgb> reduce_colors(const std::vector<std::uint32_t>& values, int count,
                               std::vector<std::uint8_t>& indices) {
  // At most 256 colours, so that an index fits in a byte.
  count = std::clamp(count, 1, 256);
  std::vector<std::uint32_t> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  std::vector<Color> colors;
  for (std::uint32_t value : sorted) {
    if (colors.empty() || colors.back().value != value) colors.push_back({value, 0, 0});
    ++colors.back().count;
  }
  std::vector<Box> boxes;
  if (!colors.empty()) {
    boxes.push_back({0, static_cast<int>(colors.size())});
    measure(boxes[0], colors);
  }
  while (static_cast<int>(boxes.size()) < count) {
    Box* widest = nullptr;
    for (Box& box : boxes) {
      if (box.end - box.begin < 2) continue;
      if (!widest || box.range > widest->range || (box.range == widest->range && box.pixels > widest->pixels)) {
        widest = &box;
      }
    }
    if (!widest) break;  // every colour has a box of its own
    // push_back may move the boxes, so widest is not used after it and is looked for afresh each
    // round.
    const Box upper = split(*widest, colors);
    boxes.push_back(upper);
  }
  std::vector<Rgb> out;
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    long sums[3] = {0, 0, 0};
    for (int i = boxes[b].begin; i < boxes[b].end; ++i) {
      Color& color = colors[static_cast<std::size_t>(i)];
      color.box = static_cast<int>(b);
      for (int c = 0; c < 3; ++c) sums[c] += static_cast<long>(color.channel(c)) * color.count;
    }
    auto mean = [&](int c) {
      // Half the divisor is added to round to the nearest level; a box holds at least one counted
      // colour, so pixels is never 0.
      return static_cast<std::uint8_t>((sums[c] + boxes[b].pixels / 2) / boxes[b].pixels);
    };
    out.push_back({mean(0), mean(1), mean(2)});
  }
  // The splits left the colours in channel order; the binary search below needs them by value.
  std::sort(colors.begin(), colors.end(), [](const Color& a, const Color& b) { return a.value < b.value; });
  indices.resize(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const auto found = std::lower_bound(colors.begin(), colors.end(), values[i],
                                        [](const Color& a, std::uint32_t v) { return a.value < v; });
    indices[i] = static_cast<std::uint8_t>(found->box);
  }
  return out;
}
