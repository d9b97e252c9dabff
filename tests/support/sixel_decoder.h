/*
 * Walks through a sixel image once, keeping a pen made of a column, a band of six rows and a
 * current colour register, and marks the pixels that each data byte sets. It is strict: the first
 * thing it does not expect ends the decoding with a reason in the error field, beside whatever was
 * decoded until then. The raster attributes have to come before the first drawn pixel, since they
 * give the picture its size.
 */
#pragma once
// A decoder of the sixel images the terminal face writes, for its tests: the colour
// register of every pixel, and the registers' colours as given (percent or 0-255).
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

struct DecodedSixels {
  int width = 0, height = 0;
  std::vector<int> registers;  // row by row; -1 where nothing was drawn
  std::array<std::array<int, 4>, 256> colors{};  // space (2 percent, 3 0-255), r, g, b
  std::string error;  // empty when the image was well formed
};

inline DecodedSixels decode_sixels(std::string_view text) {
  DecodedSixels out;
  auto fail = [&](const std::string& why) {
    out.error = why;
    return out;
  };
  if (text.substr(0, 2) != "\x1bP") return fail("no DCS");
  std::size_t at = text.find('q');
  if (at == std::string_view::npos || text.substr(text.size() - 2) != "\x1b\\") {
    return fail("no q or no ST");
  }
  // Leaves out everything up to the q and the two bytes of the terminator: of 10 bytes with q at
  // index 2, the body is the 5 from index 3.
  const std::string_view body = text.substr(at + 1, text.size() - at - 3);
  // Reads numbers from i on and leaves i at the first byte that belongs to none. An empty field is
  // 0, so "1;;5" gives 1, 0, 5.
  auto numbers = [&](std::size_t& i) {
    std::vector<int> values{0};
    while (i < body.size() && (std::isdigit(static_cast<unsigned char>(body[i])) || body[i] == ';')) {
      if (body[i] == ';') values.push_back(0);
      else values.back() = values.back() * 10 + (body[i] - '0');
      ++i;
    }
    return values;
  };
  int x = 0, band = 0, color = 0;
  for (std::size_t i = 0; i < body.size();) {
    const char c = body[i];
    if (c == '"') {
      ++i;
      std::vector<int> raster = numbers(i);
      if (raster.size() != 4) return fail("raster attributes");
      out.width = raster[2];
      out.height = raster[3];
      out.registers.assign(static_cast<std::size_t>(out.width) * out.height, -1);
    } else if (c == '#') {
      ++i;
      std::vector<int> values = numbers(i);
      if (values[0] > 255) return fail("register number");
      color = values[0];
      // Five values define the register as well as select it: "#5;2;100;0;0" makes register 5 full
      // red in percent. One value only selects.
      if (values.size() == 5) out.colors[color] = {values[1], values[2], values[3], values[4]};
      else if (values.size() != 1) return fail("colour definition");
    } else if (c == '$') {
      // Back to the left edge of the same band, so that another colour can be drawn over it.
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int count = 1;
      if (c == '!') {
        ++i;
        count = numbers(i)[0];
        if (i >= body.size() || body[i] < '?' || body[i] > '~') return fail("repeat");
      }
      // The lowest bit is the top row: 'A' is 2 above '?', so it sets only the second row of the
      // band.
      const int bits = body[i++] - '?';
      for (int n = 0; n < count; ++n, ++x) {
        for (int row = 0; row < 6; ++row) {
          if (!(bits & (1 << row))) continue;
          const int y = band * 6 + row;
          // Only set bits are checked, so a last band may reach below the picture as long as
          // nothing is drawn there.
          if (x >= out.width || y >= out.height) return fail("pixel outside the raster");
          out.registers[static_cast<std::size_t>(y) * out.width + x] = color;
        }
      }
    } else {
      return fail(std::string("byte ") + std::to_string(static_cast<unsigned char>(c)));
    }
  }
  return out;
}
