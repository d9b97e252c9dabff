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

// One line of the terminal: `indent` blanks, then the row's cells from `from` to `to`.
void append_line(std::string& out, const TextCell* cell, int indent, int from, int to, TextColors colors) {
  // The line erased on black first (where the terminal erases in the colour set, as most
  // do): blanks written out would wrap in a terminal narrower than 80 columns, and an
  // erase after a row that fills the terminal's width would take its last character.
  out += "\x1b[0;" + black_background(colors) + "m\x1b[K";
  out.append(static_cast<std::size_t>(indent), ' ');
  int shown_attribute = -1;  // the colour in force: none yet on this line
  for (int column = from; column < to; ++column) {
    // A blank shows no colour, so it keeps the one in force.
    if (!blank(cell[column]) && cell[column].attribute != shown_attribute) {
      shown_attribute = cell[column].attribute;
      out += sgr(shown_attribute, colors);
    }
    append_utf8(out, cp437_to_unicode[cell[column].character]);
  }
  out += "\x1b[0m\r\n";
}

// The row as lines of at most `columns`: whole where it fits, else wrapped at its blanks
// (a word longer than a line cut), each line after the first as far right as the row's
// text begins where the rest fits there, else so far left that it does. Returns the lines.
int append_row(std::string& out, const TextCells& cells, int row, TextColors colors, int columns) {
  const TextCell* cell = row_cells(cells, row);
  const int length = row_length(cells, row, text_columns);
  columns = std::max(columns, 1);
  if (length <= columns) {
    append_line(out, cell, 0, 0, length, colors);
    return 1;
  }
  int start = 0;
  while (start < length && blank(cell[start])) ++start;
  int lines = 0;
  for (int from = start, indent = start; from < length; ++lines) {
    int to = std::min(length, from + columns - indent);
    if (to < length && !blank(cell[to])) {
      int space = to;
      while (space > from && !blank(cell[space - 1])) --space;
      if (space > from) to = space;  // else one word longer than the line: cut
    }
    int end = to;
    while (end > from && blank(cell[end - 1])) --end;
    append_line(out, cell, lines == 0 ? 0 : indent, lines == 0 ? 0 : from, end, colors);
    from = to;
    while (from < length && blank(cell[from])) ++from;
    indent = std::clamp(columns - (length - from), 0, start);
  }
  return lines;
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
  int lines_from_cursor = 0;  // the terminal's lines from the cursor's row to the end
  for (int row = 1; row <= last_row; ++row) {
    const int lines = append_row(out, cells, row, colors, columns);
    if (row >= cursor_row) lines_from_cursor += lines;
  }
  if (lines_from_cursor > 0) out += "\x1b[" + std::to_string(lines_from_cursor) + "A";
  if (cursor_column > 1) out += "\x1b[" + std::to_string(cursor_column) + "G";
  return out;
}

std::string ansi_closing_screen(TextColors colors, int columns) {
  return "\x1b[0;" + black_background(colors) + "m\x1b[H\x1b[2J\x1b[0m" +
         ansi_text_screen(screen_view.cells, screen_view.cursor_row, screen_view.cursor_column, colors, columns);
}
