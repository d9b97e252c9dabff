#include "backends/terminal/sixel_encoder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "screen/screen.h"

namespace {

constexpr int band_height = 6;  // a sixel is one column of six pixels

void append_number(std::string& out, int number) {
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

void append_registers(std::string& out, SixelColors colors) {
  for (int number = 0; number < 16; ++number) {
    const Rgb& color = palette[number];
    out += '#';
    append_number(out, number);
    out += colors == SixelColors::bytes ? ";3" : ";2";
    for (int level : {color.red, color.green, color.blue}) {
      out += ';';
      append_number(out, colors == SixelColors::bytes ? level : sixel_percent(level));
    }
  }
}

void append_run(std::string& out, char sixel, int count) {
  if (count > 3) {
    out += '!';
    append_number(out, count);
    out += sixel;
  } else {
    for (int n = 0; n < count; ++n) out.push_back(sixel);  // cheaper than a fill this short
  }
}

// One colour's sixels across a band, run-length coded, each column `scale` wide; the
// empty ones at the end left out.
void append_line(std::string& out, const std::uint8_t* bits, int width, int scale) {
  int end = width;
  while (end > 0 && bits[end - 1] == 0) --end;
  for (int x = 0; x < end;) {
    int run = 1;
    while (x + run < end && bits[x + run] == bits[x]) ++run;
    append_run(out, static_cast<char>('?' + bits[x]), run * scale);
    x += run;
  }
}

}  // namespace

int sixel_percent(int level) { return (level * 100 + 127) / 255; }

void append_sixels(std::string& out, const Picture& picture, int scale, SixelColors colors) {
  const int width = picture.width, height = picture.height * scale;
  // DCS q with square pixels, the raster's size given; pixels not drawn stay as they are.
  out += "\x1bP0;1;0q\"1;1;";
  append_number(out, width * scale);
  out += ';';
  append_number(out, height);
  append_registers(out, colors);
  // Each colour's six bits of the band, by the picture's columns.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16) * width, 0);
  for (int top = 0; top < height; top += band_height) {
    std::array<bool, 16> present{};
    for (int row = 0; row < band_height && top + row < height; ++row) {
      const std::uint8_t* source =
          &picture.colors[static_cast<std::size_t>((top + row) / scale) * width];
      const auto bit = static_cast<std::uint8_t>(1 << row);
      for (int x = 0; x < width; ++x) {
        const int color = source[x] & 15;
        bits[static_cast<std::size_t>(color) * width + x] |= bit;
        present[color] = true;
      }
    }
    if (top > 0) out += '-';  // down to the next band
    bool first = true;
    for (int color = 0; color < 16; ++color) {
      if (!present[color]) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      out += '#';
      append_number(out, color);
      std::uint8_t* line = &bits[static_cast<std::size_t>(color) * width];
      append_line(out, line, width, scale);
      std::fill_n(line, width, 0);
    }
  }
  out += "\x1b\\";
}
