/*
 * Turns the global screen into a grid of colour numbers. screen_picture copies the pixels in
 * graphics mode and otherwise has draw_text_screen draw the cells; shown_picture then stretches a
 * 400-row result to 480 rows. The screen itself is only read.
 */
#include "screen/picture.h"

#include <algorithm>

#include "screen/font.h"
#include "screen/screen.h"

void draw_text_screen(std::uint8_t* colors, bool blink_visible) {
  for (int row = 1; row <= text_mode_rows; ++row) {
    for (int column = 1; column <= text_columns; ++column) {
      const TextCell& cell = cell_at(row, column);
      // Attributes 16 to 31 are colours 0 to 15 with blink: 20 draws in colour 4, and in the
      // hidden phase its whole cell is 0.
      bool hidden = cell.attribute >= 16 && !blink_visible;
      auto color = static_cast<std::uint8_t>(cell.attribute & 15);
      const unsigned char* rows = glyph_rows(cell.character);
      for (int y = 0; y < cell_height; ++y) {
        std::uint8_t* line = colors + ((row - 1) * cell_height + y) * graphics_width +
                             (column - 1) * cell_width;
        for (int x = 0; x < cell_width; ++x) {
          line[x] = (!hidden && (rows[y] & (0x80 >> x))) ? color : 0;
        }
      }
    }
  }
}

Picture screen_picture(bool blink_visible) {
  Picture picture;
  picture.width = graphics_width;
  if (screen.mode == ScreenMode::graphics) {
    picture.height = graphics_height;
    picture.colors.assign(screen.pixels.begin(), screen.pixels.end());
  } else {
    picture.height = text_mode_rows * cell_height;
    picture.colors.resize(static_cast<std::size_t>(picture.width) * picture.height);
    draw_text_screen(picture.colors.data(), blink_visible);
  }
  return picture;
}

Picture shown_picture(bool blink_visible) {
  Picture picture = screen_picture(blink_visible);
  if (picture.height == shown_height) return picture;
  Picture shown{shown_width, shown_height, std::vector<std::uint8_t>(shown_width * shown_height)};
  for (int y = 0; y < shown_height; ++y) {
    // Frame rows 0 to 5 take text rows 0, 1, 2, 2, 3 and 4, so one row in six is shown twice.
    const std::uint8_t* row = &picture.colors[text_row_of_frame_row(y) * shown_width];
    std::copy(row, row + shown_width, &shown.colors[y * shown_width]);
  }
  return shown;
}
