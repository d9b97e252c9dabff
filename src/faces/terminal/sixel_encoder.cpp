#include "faces/terminal/sixel_encoder.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace {

constexpr int band_height = 6;  // a sixel is one column of six pixels

void append_number(std::string& out, int number) {
  char digits[12];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
}

// The registers the image's pixels use; the others are left as they are (a tile of a few
// changed pixels would spend most of its bytes on registers it never draws in).
void append_registers(std::string& out, const std::vector<Rgb>& registers, const std::array<bool, 256>& used,
                      SixelColors colors) {
  for (std::size_t number = 0; number < registers.size() && number < used.size(); ++number) {
    if (!used[number]) continue;
    const Rgb& color = registers[number];
    out += '#';
    append_number(out, static_cast<int>(number));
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

// One register's sixels across a band, run-length coded, each column `scale` wide; the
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

void append_sixel_image(std::string& out, const std::uint8_t* pixels, int width, int height,
                        const std::vector<Rgb>& registers, int scale, SixelColors colors) {
  const int count = static_cast<int>(std::min<std::size_t>(registers.size(), sixel_nothing));
  const int tall = height * scale;
  // DCS q with square pixels, the raster's size given; pixels not drawn stay as they are.
  out += "\x1bP0;1;0q\"1;1;";
  append_number(out, width * scale);
  out += ';';
  append_number(out, tall);
  std::array<bool, 256> used{};
  for (std::size_t i = 0; i < static_cast<std::size_t>(width) * height; ++i) {
    if (pixels[i] != sixel_nothing) used[std::min<std::size_t>(pixels[i], count - 1)] = true;
  }
  append_registers(out, registers, used, colors);
  // Each register's six bits of the band, by the picture's columns.
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(count) * width, 0);
  std::array<bool, 256> present{};
  for (int top = 0; top < tall; top += band_height) {
    for (int row = 0; row < band_height && top + row < tall; ++row) {
      const std::uint8_t* source = pixels + static_cast<std::size_t>((top + row) / scale) * width;
      const auto bit = static_cast<std::uint8_t>(1 << row);
      for (int x = 0; x < width; ++x) {
        if (source[x] == sixel_nothing) continue;
        const int color = std::min<int>(source[x], count - 1);
        bits[static_cast<std::size_t>(color) * width + x] |= bit;
        present[static_cast<std::size_t>(color)] = true;
      }
    }
    if (top > 0) out += '-';  // down to the next band
    bool first = true;
    for (int color = 0; color < count; ++color) {
      if (!present[static_cast<std::size_t>(color)]) continue;
      present[static_cast<std::size_t>(color)] = false;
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

void append_sixels(std::string& out, const Picture& picture, int scale, SixelColors colors) {
  static const std::vector<Rgb> vga(palette.begin(), palette.end());
  std::vector<std::uint8_t> pixels(picture.colors.size());
  std::transform(picture.colors.begin(), picture.colors.end(), pixels.begin(),
                 [](std::uint8_t color) { return static_cast<std::uint8_t>(color & 15); });
  append_sixel_image(out, pixels.data(), picture.width, picture.height, vga, scale, colors);
}
