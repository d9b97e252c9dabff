#include "faces/common/ansi_screen.h"

#include <algorithm>

#include "screen/cp437.h"

namespace {

bool blank(const TextCell& cell) { return cell.character == ' ' || cell.character == 0; }

const TextCell* row_cells(const TextCells& cells, int row) {
  return &cells[(row - 1) * text_columns];
}

int row_length(const TextCells& cells, int row, int columns) {
  int length = std::clamp(columns, 0, text_columns);
  while (length > 0 && blank(row_cells(cells, row)[length - 1])) --length;
  return length;
}

// Black behind everything: ANSI black may be any dark shade, so direct black where it can.
std::string black_background(TextColors colors) {
  return colors == TextColors::direct ? "48;2;0;0;0" : "40";
}

std::string sgr(int attribute, TextColors colors) {
  std::string out = std::string("\x1b[0;") + (attribute >= 16 ? "5;" : "");
  return out + color_parameters(attribute & 15, false, colors) + ";" + black_background(colors) + "m";
}

void append_row(std::string& out, const TextCells& cells, int row, TextColors colors, int columns) {
  const TextCell* cell = row_cells(cells, row);
  // The row erased on black first (where the terminal erases in the colour set, as most
  // do): blanks written out would wrap in a terminal narrower than 80 columns, and an
  // erase after a row that fills the terminal's width would take its last character.
  out += "\x1b[0;" + black_background(colors) + "m\x1b[K";
  int shown_attribute = -1;  // the colour in force: none yet on this row
  const int length = row_length(cells, row, columns);
  for (int column = 0; column < length; ++column) {
    // A blank shows no colour, so it keeps the one in force.
    if (!blank(cell[column]) && cell[column].attribute != shown_attribute) {
      shown_attribute = cell[column].attribute;
      out += sgr(shown_attribute, colors);
    }
    append_utf8(out, cp437_to_unicode[cell[column].character]);
  }
  out += "\x1b[0m\r\n";
}

}  // namespace

// The PC's colour numbers run blue-green-red, the ANSI ones red-green-blue.
std::string color_parameters(int color, bool background, TextColors colors) {
  constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  color &= 15;
  switch (colors) {
    case TextColors::direct: {
      const Rgb& rgb = palette[color];
      return (background ? "48;2;" : "38;2;") + std::to_string(rgb.red) + ";" +
             std::to_string(rgb.green) + ";" + std::to_string(rgb.blue);
    }
    case TextColors::ansi16:
      return std::to_string((color < 8 ? 30 : 90) + (background ? 10 : 0) + ansi_of_pc[color & 7]);
    case TextColors::ansi8:
      if (!background && color >= 8) return "1;" + std::to_string(30 + ansi_of_pc[color & 7]);
      [[fallthrough]];
    case TextColors::ansi8_plain:
      return std::to_string((background ? 40 : 30) + ansi_of_pc[nearest_of_eight(color)]);
  }
  return "";
}

std::string ansi_text_screen(const TextCells& cells, int cursor_row, int cursor_column,
                             TextColors colors, int columns) {
  int last_row = cursor_row - 1;
  for (int row = text_mode_rows; row > last_row; --row) {
    if (row_length(cells, row, text_columns) > 0) last_row = row;
  }
  std::string out;
  for (int row = 1; row <= last_row; ++row) append_row(out, cells, row, colors, columns);
  if (cursor_row <= last_row) out += "\x1b[" + std::to_string(last_row + 1 - cursor_row) + "A";
  if (cursor_column > 1) out += "\x1b[" + std::to_string(cursor_column) + "G";
  return out;
}

std::string ansi_closing_screen(TextColors colors, int columns) {
  return "\x1b[0;" + black_background(colors) + "m\x1b[H\x1b[2J\x1b[0m" +
         ansi_text_screen(screen_view.cells, screen_view.cursor_row, screen_view.cursor_column, colors, columns);
}
