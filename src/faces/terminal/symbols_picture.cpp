#include "faces/terminal/symbols_picture.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string>

#include "screen/cp437.h"
#include "screen/font.h"
#include "screen/face.h"

namespace {

constexpr int figure_x = panel_columns * cell_width;  // the figure's column from here on
constexpr int figure_width = graphics_width - figure_x;

using Glyph = std::array<unsigned char, cell_height>;

// The font's glyphs back to their characters; where glyphs look alike, printable ASCII
// first, then the lower codes.
const std::map<Glyph, unsigned char>& glyph_characters() {
  static const std::map<Glyph, unsigned char> characters = [] {
    std::map<Glyph, unsigned char> out;
    auto add = [&](int character) {
      Glyph glyph;
      std::copy_n(glyph_rows(static_cast<unsigned char>(character)), cell_height, glyph.begin());
      out.emplace(glyph, static_cast<unsigned char>(character));
    };
    for (int character = ' '; character < 127; ++character) add(character);
    for (int character = 1; character < 256; ++character) add(character);
    return out;
  }();
  return characters;
}

// The quadrant blocks by the quadrants in the foreground colour: 1 top left, 2 top right,
// 4 bottom left, 8 bottom right.
constexpr char32_t quadrant_symbols[16] = {
    U' ', U'\u2598', U'\u259D', U'\u2580', U'\u2596', U'\u258C', U'\u259E', U'\u259B',
    U'\u2597', U'\u259A', U'\u2590', U'\u259C', U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

// The half blocks, by the same quadrants: a mask of quadrants becomes the half block that
// differs from it in the fewest quadrants, covering the more where two are as near (so that
// a lone point still shows), top and bottom halves before left and right.
constexpr int half_masks[] = {0, 15, 3, 12, 5, 10};

int nearest_half(int mask) {
  int best = 0, best_distance = 5, best_cover = -1;
  for (int half : half_masks) {
    const int distance = __builtin_popcount(static_cast<unsigned>(half ^ mask));
    const int cover = __builtin_popcount(static_cast<unsigned>(half & mask));
    if (distance < best_distance || (distance == best_distance && cover > best_cover)) {
      best = half;
      best_distance = distance;
      best_cover = cover;
    }
  }
  return best;
}

// ASCII by the same quadrants: the halves as '"', '_', '|', a quadrant as '\'' or ',', the
// diagonals as slashes, three quadrants '#'.
constexpr char ascii_symbols[16] = {' ', '\'', '\'', '"', ',', '|', '/', '#',
                                    ',', '\\', '|', '#', '_', '#', '#', ' '};

using Counts = std::array<int, 16>;

void count_colors(const std::uint8_t* pixels, int x0, int x1, int y0, int y1, Counts& counts) {
  for (int y = y0; y < y1; ++y) {
    const std::uint8_t* row = pixels + y * graphics_width;
    for (int x = x0; x < x1; ++x) ++counts[row[x] & 15];
  }
}

int most(const Counts& counts, int except = -1) {
  int best = -1;
  for (int color = 0; color < 16; ++color) {
    if (color != except && counts[color] > 0 && (best < 0 || counts[color] > counts[best])) best = color;
  }
  return best;
}

// A rectangle of pixels as one cell, in two colours: the cell's most common colour (the
// ground) and, where other colours stand, the most common of them in the quadrants that
// hold them. A quadrant shows them where they have as many pixels as a line one pixel wide
// across it, so that lines stay lines; where no quadrant has that many, the one with the
// most shows them, so that a cell holding points of the figure never looks empty.
SymbolCell mosaic_cell(const std::uint8_t* pixels, int x0, int x1, int y0, int y1,
                       SymbolGlyphs glyphs) {
  const int xm = x1 - x0 > 1 ? (x0 + x1) / 2 : x0, ym = y1 - y0 > 1 ? (y0 + y1) / 2 : y0;
  const int xs[2][2] = {{x0, xm > x0 ? xm : x1}, {xm, x1}};
  const int ys[2][2] = {{y0, ym > y0 ? ym : y1}, {ym, y1}};
  Counts quadrants[4] = {};
  Counts cell{};
  for (int q = 0; q < 4; ++q) {
    count_colors(pixels, xs[q & 1][0], xs[q & 1][1], ys[q >> 1][0], ys[q >> 1][1], quadrants[q]);
    for (int color = 0; color < 16; ++color) cell[color] += quadrants[q][color];
  }
  const int ground = most(cell);
  int others[4], mask = 0, fullest = 0;
  for (int q = 0; q < 4; ++q) {
    others[q] = 0;
    for (int color = 0; color < 16; ++color) others[q] += color == ground ? 0 : quadrants[q][color];
    const int line = std::min(xs[q & 1][1] - xs[q & 1][0], ys[q >> 1][1] - ys[q >> 1][0]);
    if (others[q] >= std::max(line, 1)) mask |= 1 << q;
    if (others[q] > others[fullest]) fullest = q;
  }
  if (others[fullest] == 0) return {U' ', 0, static_cast<std::uint8_t>(ground), false};
  if (mask == 0) mask = 1 << fullest;
  Counts shown{};
  for (int q = 0; q < 4; ++q) {
    if (!(mask & 1 << q)) continue;
    for (int color = 0; color < 16; ++color) shown[color] += quadrants[q][color];
  }
  const auto fg = static_cast<std::uint8_t>(most(shown, ground));
  const auto bg = static_cast<std::uint8_t>(ground);
  switch (glyphs) {
    case SymbolGlyphs::quadrants: break;
    case SymbolGlyphs::halves: mask = nearest_half(mask); break;
    case SymbolGlyphs::ascii:
      if (mask == 15) return {U' ', fg, fg, false};  // a full block: a blank in its colour
      return {static_cast<char32_t>(ascii_symbols[mask]), fg, bg, false};
  }
  return {quadrant_symbols[mask], fg, bg, false};
}

// The panel's rows in the order they give way where the terminal has fewer than 30: first
// the rows the program never writes (21 to 24, 29 and 30), then the top of the ring and
// the gap under the heading, then the title and the notice lines. The heading, the items
// and the prompt's row always stay.
constexpr int rows_given_up[] = {30, 29, 24, 23, 22, 21, 26, 2, 28, 27};
static_assert(graphics_text_rows - std::size(rows_given_up) == fewest_panel_rows);

int choose_panel_lines(int rows, std::array<std::uint8_t, graphics_text_rows>& lines) {
  const int given_up = std::clamp(graphics_text_rows - rows, 0, static_cast<int>(std::size(rows_given_up)));
  int count = 0;
  for (int row = 1; row <= graphics_text_rows; ++row) {
    if (std::find(rows_given_up, rows_given_up + given_up, row) == rows_given_up + given_up) {
      lines[count++] = static_cast<std::uint8_t>(row);
    }
  }
  return count;
}

// Where the panel does not fit: one line that says so, in the terminal's own colours.
SymbolCells too_small_line(const SymbolsPlace& place) {
  SymbolCells cells(static_cast<std::size_t>(place.columns) * place.rows);
  const std::string text = "Too small: " + std::to_string(place.columns) + " x " +
                           std::to_string(place.rows) + ", needs " +
                           std::to_string(panel_columns) + " x " +
                           std::to_string(fewest_panel_rows);
  for (std::size_t at = 0; at < text.size() && at < static_cast<std::size_t>(place.columns); ++at) {
    cells[at].symbol = static_cast<char32_t>(text[at]);
  }
  return cells;
}

SymbolCell panel_cell(const std::uint8_t* pixels, int row, int column, SymbolGlyphs glyphs) {
  unsigned char character = 0;
  std::uint8_t color = 0;
  if (recognise_character(pixels, row, column, character, color) &&
      (glyphs != SymbolGlyphs::ascii || (character >= ' ' && character < 0x7F))) {
    return {cp437_to_unicode[character], color, 0, false};
  }
  const int x = (column - 1) * cell_width, y = (row - 1) * cell_height;
  return mosaic_cell(pixels, x, x + cell_width, y, y + cell_height, glyphs);
}

// The colours the terminal has in force while a frame is written: none known at first
// (after a reset nothing is known to be set), then what the last changes set.
struct InForce {
  bool own = true;
  int fg = -1, bg = -1;  // -1: not known
};

// Sets what the cell shows of its colours where the terminal has others in force: a full
// block shows no background and a blank no foreground, and in 24-bit colours one colour
// takes 17 bytes; a busy figure changes most cells' colours from frame to frame. In 8
// colours a light foreground is bold, which only a reset takes off again (terminfo names
// no other way), and the reset takes both colours with it.
void append_cell_colors(std::string& out, const SymbolCell& cell, InForce& in_force, TextColors colors) {
  if (cell.own) {
    if (!in_force.own) out += "\x1b[0m";
    in_force = InForce{};
    return;
  }
  bool fg = cell.symbol != U' ' && in_force.fg != cell.fg;
  bool bg = cell.symbol != U'\u2588' && in_force.bg != cell.bg;
  if (!fg && !bg) return;
  std::string parameters;
  if (fg && colors == TextColors::ansi8 && in_force.fg >= 8 && cell.fg < 8) {
    parameters = ";0";
    in_force = InForce{};
    bg = cell.symbol != U'\u2588';
  }
  if (fg) parameters += ";" + color_parameters(cell.fg, false, colors);
  if (bg) parameters += ";" + color_parameters(cell.bg, true, colors);
  out += "\x1b[";
  out.append(parameters, 1);  // without the first ';'
  out += 'm';
  in_force.own = false;
  if (fg) in_force.fg = cell.fg;
  if (bg) in_force.bg = cell.bg;
}

// A cell the same whatever its invisible colour: a full block's background is its
// foreground, a blank's foreground its background, so that a change of what does not
// show is no change.
SymbolCell shown_alike(SymbolCell cell) {
  if (cell.own) return cell;
  if (cell.symbol == U'\u2588') cell.bg = cell.fg;
  if (cell.symbol == U' ') cell.fg = cell.bg;
  return cell;
}

}  // namespace

SymbolsPlace place_symbols(int columns, int rows, int cell_width_pixels, int cell_height_pixels) {
  const bool known = cell_width_pixels > 0 && cell_height_pixels > 0;
  const long width = known ? cell_width_pixels : 1, height = known ? cell_height_pixels : 2;
  SymbolsPlace place;
  place.columns = std::max(columns, 1);
  place.rows = std::max(rows, 1);
  place.fits = place.columns >= panel_columns && place.rows >= fewest_panel_rows;
  place.panel_columns = std::min(panel_columns, place.columns);
  place.panel_rows = choose_panel_lines(place.rows, place.panel_lines);
  const int room = place.columns - place.panel_columns;
  // Columns * width : rows * height as 496 : 480, to the nearest cell.
  place.figure_rows = place.rows;
  place.figure_columns = static_cast<int>(
      (2 * place.rows * height * figure_width + graphics_height * width) /
      (2 * graphics_height * width));
  if (place.figure_columns > room) {
    place.figure_columns = std::max(room, 0);
    place.figure_rows = static_cast<int>(std::clamp<long>(
        (2L * place.figure_columns * width * graphics_height + figure_width * height) /
            (2L * figure_width * height),
        1, place.rows));
  }
  // A cell covers one pixel at least.
  place.figure_columns = std::min(place.figure_columns, figure_width);
  place.figure_rows = std::min(place.figure_rows, graphics_height);
  const int left = 1 + (place.columns - place.panel_columns - place.figure_columns) / 2;
  place.panel_left = left;
  place.figure_left = left + place.panel_columns;
  place.figure_top = 1 + (place.rows - place.figure_rows) / 2;
  place.panel_top = std::max(1, std::min(place.figure_top, place.rows - place.panel_rows + 1));
  return place;
}

bool recognise_character(const std::uint8_t* pixels, int row, int column, unsigned char& character,
                         std::uint8_t& color) {
  Glyph glyph{};
  color = 0;
  const int x0 = (column - 1) * cell_width, y0 = (row - 1) * cell_height;
  for (int y = 0; y < cell_height; ++y) {
    const std::uint8_t* line = pixels + (y0 + y) * graphics_width + x0;
    for (int x = 0; x < cell_width; ++x) {
      const std::uint8_t pixel = line[x] & 15;
      if (pixel == 0) continue;
      if (color != 0 && pixel != color) return false;  // two colours: no glyph
      color = pixel;
      glyph[y] |= static_cast<unsigned char>(0x80 >> x);
    }
  }
  const auto& characters = glyph_characters();
  const auto found = characters.find(glyph);
  if (found == characters.end()) return false;
  character = found->second;
  if (color == 0) color = 7;  // a blank: no colour shows
  return true;
}

SymbolCells draw_symbols(const SymbolsPlace& place, const std::uint8_t* pixels, SymbolGlyphs glyphs) {
  if (!place.fits) return too_small_line(place);
  SymbolCells cells(static_cast<std::size_t>(place.columns) * place.rows);
  auto at = [&](int row, int column) -> SymbolCell& {
    return cells[static_cast<std::size_t>(row - 1) * place.columns + (column - 1)];
  };
  // The panel's column black as far down as the figure goes, as on the screen.
  const int top = std::min(place.panel_top, place.figure_top);
  const int bottom = std::max(place.panel_top + place.panel_rows, place.figure_top + place.figure_rows);
  for (int row = top; row < bottom; ++row) {
    for (int column = 0; column < place.panel_columns; ++column) {
      at(row, place.panel_left + column) = {U' ', 0, 0, false};
    }
  }
  for (int line = 0; line < place.panel_rows; ++line) {
    for (int column = 1; column <= place.panel_columns; ++column) {
      at(place.panel_top + line, place.panel_left + column - 1) =
          panel_cell(pixels, place.panel_lines[line], column, glyphs);
    }
  }
  for (int row = 0; row < place.figure_rows; ++row) {
    const int y0 = row * graphics_height / place.figure_rows;
    const int y1 = (row + 1) * graphics_height / place.figure_rows;
    for (int column = 0; column < place.figure_columns; ++column) {
      const int x0 = figure_x + column * figure_width / place.figure_columns;
      const int x1 = figure_x + (column + 1) * figure_width / place.figure_columns;
      at(place.figure_top + row, place.figure_left + column) = mosaic_cell(pixels, x0, x1, y0, y1, glyphs);
    }
  }
  std::transform(cells.begin(), cells.end(), cells.begin(), shown_alike);
  return cells;
}

void append_symbol_changes(std::string& out, const SymbolCells& cells, SymbolCells& shown,
                           int columns, TextColors colors, CellRegion region) {
  if (shown.size() != cells.size()) shown.assign(cells.size(), SymbolCell{});
  columns = std::max(columns, 1);
  const int rows = static_cast<int>(cells.size()) / columns;
  region.top = std::max(region.top, 0);
  region.left = std::max(region.left, 0);
  region.bottom = std::min(region.bottom, rows);
  region.right = std::min(region.right, columns);
  InForce in_force;
  for (int row = region.top; row < region.bottom; ++row) {
    int next_column = -1;  // where the terminal's cursor stands on this row, if known
    for (int column = region.left; column < region.right; ++column) {
      const std::size_t at = static_cast<std::size_t>(row) * columns + column;
      if (cells[at] == shown[at]) continue;
      if (column != next_column) {
        out += "\x1b[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
      }
      append_cell_colors(out, cells[at], in_force, colors);
      append_utf8(out, cells[at].symbol);
      shown[at] = cells[at];
      next_column = column + 1;
    }
  }
  if (!in_force.own) out += "\x1b[0m";  // the terminal's own colours again, as at the start
}

void append_symbol_changes(std::string& out, const SymbolCells& cells, SymbolCells& shown,
                           int columns, TextColors colors) {
  const int rows = static_cast<int>(cells.size()) / std::max(columns, 1);
  append_symbol_changes(out, cells, shown, columns, colors, {0, 0, rows, columns});
}
