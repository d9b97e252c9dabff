/*
 * Turns the screen into 32-bit pixels through a table of sixteen opaque colors. Graphics rows are
 * converted straight from the screen's pixels; text is first drawn into the caller's buffer, then
 * stretched by repeating rows. The blink test tells whether the text picture can differ between
 * blink phases.
 */
#include "faces/window/window_frame.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "screen/picture.h"
#include "screen/face.h"

namespace {

constexpr int text_height = text_mode_rows * cell_height;

std::array<std::uint32_t, 16> argb_colors() {
  std::array<std::uint32_t, 16> colors{};
  for (int i = 0; i < 16; ++i) {
    // Red 1, green 2, blue 3 give 0xFF010203.
    colors[i] = 0xFF000000u | palette[i].red << 16 | palette[i].green << 8 | palette[i].blue;
  }
  return colors;
}

const std::array<std::uint32_t, 16> argb = argb_colors();

void convert_row(const std::uint8_t* colors, std::uint32_t* out) {
  for (int x = 0; x < frame_width; ++x) out[x] = argb[colors[x] & 15];
}

}  // namespace

void convert_frame(void* pixels, int pitch, bool blink_visible, std::vector<std::uint8_t>& text) {
  auto* out = static_cast<unsigned char*>(pixels);
  if (screen_view.mode == ScreenMode::graphics) {
    for (int y = 0; y < frame_height; ++y, out += pitch) {
      convert_row(&screen_view.pixels[y * graphics_width], reinterpret_cast<std::uint32_t*>(out));
    }
    return;
  }
  text.resize(graphics_width * text_height);
  draw_text_screen(text.data(), blink_visible);
  for (int y = 0; y < frame_height; ++y, out += pitch) {
    const int source = text_row_of_frame_row(y);
    // A repeated source row is copied from the output row just above, which is already converted;
    // row 0 has none above it.
    if (y > 0 && source == text_row_of_frame_row(y - 1)) {
      std::memcpy(out, out - pitch, frame_width * sizeof(std::uint32_t));  // a doubled row
    } else {
      convert_row(&text[source * graphics_width], reinterpret_cast<std::uint32_t*>(out));
    }
  }
}

bool screen_blinks() {
  return screen_view.mode == ScreenMode::text &&
         std::any_of(screen_view.cells.begin(), screen_view.cells.end(), [](const TextCell& cell) {
           // Attributes from 16 up blink; a space or code 0 has no ink to show it.
           return cell.attribute >= 16 && cell.character != ' ' && cell.character != 0;
         });
}
