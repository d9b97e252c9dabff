#include "faces/web/spoken_panel.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "program/layout.h"
#include "screen/cp437.h"
#include "screen/face.h"
#include "screen/font.h"

namespace {

// The selected item's arrow stands in this colour, the others and the labels in another;
// an open item's value too.
constexpr int selected_color = 15;

struct Cell {
  unsigned char character;
  int color;
};

using GlyphRows = std::array<unsigned char, cell_height>;

bool has_rows(int character, const GlyphRows& rows) {
  return std::memcmp(glyph_rows(static_cast<unsigned char>(character)), rows.data(), cell_height) == 0;
}

// The character whose glyph has these rows: printable ASCII before the others among
// those that look alike (a blank cell is the space).
std::optional<unsigned char> character_of(const GlyphRows& rows) {
  for (int character = ' '; character <= '~'; ++character) {
    if (has_rows(character, rows)) return static_cast<unsigned char>(character);
  }
  for (int character = 1; character < 256; ++character) {
    if (has_rows(character, rows)) return static_cast<unsigned char>(character);
  }
  return std::nullopt;
}

// A text cell of the graphics screen (rows and columns from 1) as the program printed
// it: one character in one colour on colour 0; nothing where the cell holds other pixels.
std::optional<Cell> read_cell(int row, int column) {
  GlyphRows rows{};
  int color = 0;
  for (int y = 0; y < cell_height; ++y) {
    const std::uint8_t* pixel =
        screen_view.pixels.data() + ((row - 1) * cell_height + y) * graphics_width + (column - 1) * cell_width;
    for (int x = 0; x < cell_width; ++x) {
      if (pixel[x] == 0) continue;
      if (color != 0 && pixel[x] != color) return std::nullopt;
      color = pixel[x];
      rows[y] |= static_cast<unsigned char>(0x80 >> x);
    }
  }
  const auto character = character_of(rows);
  if (!character) return std::nullopt;
  return Cell{*character, color};
}

// The text of a row of the panel from a column on, its blanks at both ends left out.
std::string row_text(int row, int first_column = 1) {
  std::string text;
  for (int column = first_column; column <= panel_columns; ++column) {
    const auto cell = read_cell(row, column);
    append_utf8(text, cell ? cp437_to_unicode[cell->character] : U'?');
  }
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether the value of a row, behind its arrow, stands in the colour of the selection:
// the item is open, + and - change it.
bool open_value(int row) {
  for (int column = 3; column <= panel_columns; ++column) {
    const auto cell = read_cell(row, column);
    if (cell && cell->character != ' ') return cell->color == selected_color;
  }
  return false;
}

bool selected_arrow(int row) {
  const auto minus = read_cell(row, 1);
  const auto greater = read_cell(row, 2);
  return minus && greater && minus->character == '-' && greater->character == '>' &&
         minus->color == selected_color && greater->color == selected_color;
}

}  // namespace

std::string spoken_panel() {
  if (screen_view.mode != ScreenMode::graphics) return "";
  const std::string prompt = row_text(prompt_row);
  if (!prompt.empty()) return prompt;
  for (int row = 2; row <= graphics_text_rows; ++row) {
    // An item opened by the first key after the panel was drawn keeps its arrow in the
    // other colour until the next key; its value shows it open.
    const bool open = open_value(row);
    if (!open && !selected_arrow(row)) continue;
    const std::string value = row_text(row, 3);
    if (value.empty()) return row_text(row - 1);
    return row_text(row - 1) + ", " + value + (open ? ", open" : "");
  }
  return "";
}

std::string spoken_parameters() {
  if (screen_view.mode != ScreenMode::graphics) return "";
  std::string spoken;
  for (int row = 2; row <= graphics_text_rows; ++row) {
    const auto minus = read_cell(row, 1);
    const auto greater = read_cell(row, 2);
    if (!minus || !greater || minus->character != '-' || greater->character != '>') continue;
    const std::string value = row_text(row, 3);
    if (value.empty()) continue;  // GO and QUIT
    spoken += (spoken.empty() ? "" : ", ") + row_text(row - 1) + " " + value;
  }
  return spoken;
}

bool prompt_shown() { return screen_view.mode == ScreenMode::graphics && !row_text(prompt_row).empty(); }
