// Printing at the text cursor, in both modes.
#include <algorithm>
#include <cstring>

#include "screen/drawing_observer.h"
#include "screen/font.h"
#include "screen/number_text.h"
#include "screen/screen.h"
#include "screen/services.h"

// Moving below the last row scrolls the whole screen up by one text row; the program
// itself never prints there, but an error message may.
static void scroll_up() {
  if (screen.mode == ScreenMode::graphics) {
    constexpr int row_bytes = graphics_width * cell_height;
    // The source and the target overlap, which memmove allows. The lines below the first text row
    // move up by cell_height pixel lines, and the fill then blanks the text row left free at the
    // bottom.
    std::memmove(screen.pixels.data(), screen.pixels.data() + row_bytes,
                 screen.pixels.size() - row_bytes);
    std::fill(screen.pixels.end() - row_bytes, screen.pixels.end(), 0);
    if (drawing_observer) drawing_observer->scrolled();
  } else {
    std::move(screen.cells.begin() + text_columns, screen.cells.end(), screen.cells.begin());
    std::fill(screen.cells.end() - text_columns, screen.cells.end(), TextCell{' ', 7});
  }
  ++screen.writes;
}

// On the last row the cursor row stays as it is and the screen moves instead, so the row never
// passes text_rows().
static void new_line() {
  screen.cursor_column = 1;
  if (screen.cursor_row < text_rows()) {
    ++screen.cursor_row;
  } else {
    scroll_up();
  }
}

static void draw_glyph(unsigned char character, int row, int column, int color) {
  const unsigned char* rows = glyph_rows(character);
  std::uint8_t* line = &pixel_at((column - 1) * cell_width, (row - 1) * cell_height);
  for (int y = 0; y < cell_height; ++y, line += graphics_width) {
    for (int x = 0; x < cell_width; ++x) {
      // Bit 7 is the leftmost pixel: x = 0 tests 0x80, x = 3 tests 0x10. A clear bit writes 0, so
      // a glyph replaces what stood in its cell.
      line[x] = (rows[y] & (0x80 >> x)) ? static_cast<std::uint8_t>(color) : 0;
    }
  }
}

static void put_character(unsigned char character) {
  // The wrap waits for the next character. A text that ends in the last column leaves the cursor
  // one past it, so print_text_line then moves down one row, not two, and a full last row does not
  // scroll by itself.
  if (screen.cursor_column > text_columns) new_line();
  if (screen.mode == ScreenMode::graphics) {
    draw_glyph(character, screen.cursor_row, screen.cursor_column, screen.text_color);
    if (drawing_observer) {
      drawing_observer->glyph(screen.cursor_row, screen.cursor_column, character, screen.text_color);
    }
  } else {
    cell_at(screen.cursor_row, screen.cursor_column) =
        TextCell{character, static_cast<unsigned char>(screen.text_color)};
  }
  ++screen.cursor_column;
  ++screen.writes;
}

void print_text(std::string_view text) {
  for (char c : text) put_character(static_cast<unsigned char>(c));
}

void print_text_line(std::string_view text) {
  print_text(text);
  new_line();
}

void print_number(float value) { print_text(number_text(value)); }

void print_number_line(float value) { print_text_line(number_text(value)); }
