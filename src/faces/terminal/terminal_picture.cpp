#include "faces/terminal/terminal_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "faces/terminal/color_reduction.h"
#include "faces/terminal/kitty_picture.h"
#include "faces/terminal/picture_tiles.h"
#include "faces/terminal/pixel_raster.h"
#include "faces/terminal/symbols_picture.h"
#include "faces/terminal/terminal_keys.h"
#include "files/png_file.h"
#include "screen/picture.h"
#include "program/layout.h"
#include "screen/face.h"

namespace {

// Ids of the program's own for its kitty images: each tile alternates between two.
constexpr int kitty_first_id = 7401;
// A shrunk picture's colours in a sixel image: as many as the terminal has registers,
// up to 255 (xterm has 1024, but a register costs 15 bytes to set in every image).
constexpr int most_sixel_registers = sixel_nothing;

// An override from the environment; true when one is given (and valid).
template <typename Mode, std::size_t n>
bool override_from(const char* variable, const char* const (&names)[n], const Mode (&modes)[n],
                   Mode& mode) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::string_view(value) == names[i]) {
      mode = modes[i];
      return true;
    }
  }
  std::fprintf(stderr, "vorelint: %s=%s is none of the known values; ignored\n", variable, value);
  return false;
}

bool environment_says_direct_colors() {
  const char* value = std::getenv("COLORTERM");
  const std::string_view colorterm = value ? value : "";
  return colorterm == "truecolor" || colorterm == "24bit";
}

// mlterm takes exact 0-255 sixel colours; it names itself to its programs in MLTERM.
bool mlterm() {
  const char* version = std::getenv("MLTERM");
  const char* term = std::getenv("TERM");
  return (version && *version) || (term && std::string_view(term).starts_with("mlterm"));
}

void append_position(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// The panel's text columns in the picture's pixels.
int panel_width(const FramePlace& place) {
  constexpr int panel_pixels = panel_columns * cell_width;
  if (place.scale >= 1) return panel_pixels * place.scale;
  return (panel_pixels * place.width + graphics_width - 1) / graphics_width;
}

// Sixels in pieces of some 4 KB of a busy figure (1.3 bytes a pixel at 1x, 0.7 at 2x: a
// whole 1x band takes 15 KB, a second and a half at 10 KB/s, the longest the prompt would
// wait behind it once it is on its way); kitty's PNG files of whole bands are some 5 KB,
// and cut in pieces they would grow to twice that and take three times as long to make.
int piece_pixels(const TerminalPicture& p) {
  if (p.format.pixels != PixelMode::sixels) return 0;
  return 2048 * std::max(p.place.scale, 1);
}

void lay_picture_tiles(TerminalPicture& p) {
  const FramePlace& place = p.place;
  p.tiles = lay_tiles(place.width, place.height, place.cell_width, place.cell_height,
                      panel_width(place), p.format.pixels == PixelMode::iterm2, piece_pixels(p));
  p.kitty_ids.assign(p.tiles.size(), 0);
  p.next_figure_tile = 0;
  p.shown = Raster{};
}

void make_wanted(TerminalPicture& p) {
  if (p.place.scale >= 1) fill_enlarged(p.wanted, screen_view.pixels.data(), p.place.scale);
  else fill_area_average(p.wanted, screen_view.pixels.data(), p.place.width, p.place.height);
}

// The tile as one PNG file: 16 colours at 1x and more, 24-bit below.
bool tile_png(const Tile& tile, const Raster& wanted, std::string& png) {
  const std::vector<std::uint32_t> values = tile_values(tile, wanted);
  const int width = tile.right - tile.left, height = tile.bottom - tile.top;
  if (wanted.rgb) {
    std::vector<std::uint8_t> rgb(values.size() * 3);
    for (std::size_t i = 0; i < values.size(); ++i) {
      rgb[3 * i] = static_cast<std::uint8_t>(values[i] >> 16);
      rgb[3 * i + 1] = static_cast<std::uint8_t>(values[i] >> 8);
      rgb[3 * i + 2] = static_cast<std::uint8_t>(values[i]);
    }
    return encode_rgb_png(width, height, rgb.data(), png);
  }
  Picture picture{width, height, std::vector<std::uint8_t>(values.begin(), values.end())};
  return encode_png(picture, png, PngSpeed::fast);
}

// The tile as one sixel image. Where the terminal shows the tile already (not after a
// clear) and keeps an image's undrawn pixels as they were, only its pixels that changed
// are drawn: at 1x a busy band of the figure takes some 15 KB, the few points drawn into
// it since the last frame a few hundred bytes.
void append_tile_sixels(const TerminalPicture& p, std::string& out, const Tile& tile,
                        bool changes_only) {
  const Raster& wanted = p.wanted;
  static const std::vector<Rgb> vga(palette.begin(), palette.end());
  std::vector<std::uint32_t> values = tile_values(tile, wanted);
  std::vector<bool> drawn(values.size(), true);
  if (changes_only) {
    const std::vector<std::uint32_t> before = tile_values(tile, p.shown);
    for (std::size_t i = 0; i < values.size(); ++i) drawn[i] = values[i] != before[i];
  }
  const int width = tile.right - tile.left, height = tile.bottom - tile.top;
  std::vector<std::uint8_t> registers;
  std::vector<Rgb> colors;
  if (wanted.rgb) {
    std::vector<std::uint32_t> changed;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (drawn[i]) changed.push_back(values[i]);
    }
    std::vector<std::uint8_t> reduced;
    colors = reduce_colors(changed, std::clamp(p.format.sixel_registers, 16, most_sixel_registers), reduced);
    registers.assign(values.size(), sixel_nothing);
    for (std::size_t i = 0, k = 0; i < values.size(); ++i) {
      if (drawn[i]) registers[i] = reduced[k++];
    }
  } else {
    colors = vga;
    registers.resize(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      registers[i] = drawn[i] ? static_cast<std::uint8_t>(values[i]) : sixel_nothing;
    }
  }
  append_sixel_image(out, registers.data(), width, height, colors, 1, p.format.sixel_colors);
}

// The tile at its cell, in the format's images; false where its PNG could not be made.
bool append_tile(TerminalPicture& p, std::string& out, std::size_t index, bool whole) {
  const Tile& tile = p.tiles[index];
  std::vector<int>& kitty_ids = p.kitty_ids;
  append_position(out, p.place.top + tile.row, p.place.left + tile.column);
  if (p.format.pixels == PixelMode::sixels) {
    append_tile_sixels(p, out, tile, !whole && p.format.sixels_over_sixels);
  } else {
    std::string png;
    if (!tile_png(tile, p.wanted, png)) return false;
    if (p.format.pixels == PixelMode::kitty) {
      // The new image over the tile's last one, which is then deleted.
      const int last = kitty_ids[index], first = kitty_first_id + 2 * static_cast<int>(index);
      const int id = last == first ? first + 1 : first;
      append_kitty_png(out, png, id);
      if (last != 0) out += kitty_delete(last);
      kitty_ids[index] = id;
    } else {
      append_iterm2_png(out, png, tile.right - tile.left, tile.bottom - tile.top);
    }
  }
  copy_tile(tile, p.wanted, p.shown);
  return true;
}

FrameOutcome append_pixels_update(TerminalPicture& p, std::string& out, bool whole,
                                  std::size_t budget) {
  make_wanted(p);
  const Raster& wanted = p.wanted;
  Raster& shown = p.shown;
  const std::vector<Tile>& tiles = p.tiles;
  if (whole || shown.width != wanted.width || shown.height != wanted.height || shown.rgb != wanted.rgb) {
    shown = wanted;
    std::fill(shown.values.begin(), shown.values.end(), 0xFFFFFFFFu);  // no colour: all differ
    std::fill(p.kitty_ids.begin(), p.kitty_ids.end(), 0);  // a clear took kitty's images away
  }
  std::string frame;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i].panel && tile_differs(tiles[i], wanted, shown) && !append_tile(p, frame, i, whole)) {
      return {false, false};
    }
  }
  std::vector<std::size_t> figure;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (!tiles[i].panel) figure.push_back(i);
  }
  FrameOutcome outcome;
  for (std::size_t k = 0; k < figure.size(); ++k) {
    const std::size_t at = (p.next_figure_tile + k) % figure.size();
    const std::size_t index = figure[at];
    if (!tile_differs(tiles[index], wanted, shown)) continue;
    if (!frame.empty() && frame.size() >= budget) {
      outcome.more = true;
      p.next_figure_tile = at;
      break;
    }
    if (!append_tile(p, frame, index, whole)) return {false, false};
  }
  if (!outcome.more) p.next_figure_tile = 0;
  out += frame;
  return outcome;
}

FrameOutcome append_symbols_update(TerminalPicture& p, std::string& out, bool whole,
                                   std::size_t budget) {
  const SymbolsPlace& symbols_place = p.symbols_place;
  SymbolCells& shown_cells = p.shown_cells;
  const TextColors colors = p.format.colors;
  const SymbolCells cells = draw_symbols(symbols_place, screen_view.pixels.data(), p.format.glyphs);
  if (whole || shown_cells.size() != cells.size()) shown_cells.assign(cells.size(), SymbolCell{});
  const int columns = symbols_place.columns, rows = symbols_place.rows;
  if (!symbols_place.fits) {
    append_symbol_changes(out, cells, shown_cells, columns, colors);
    return {};
  }
  const std::size_t start = out.size();
  const int panel_left = symbols_place.panel_left - 1;
  const int panel_right = panel_left + symbols_place.panel_columns;
  append_symbol_changes(out, cells, shown_cells, columns, colors,
                        {0, panel_left, rows, panel_right});
  // The rest, row by row, from where the last frame left off.
  for (int k = 0; k < rows; ++k) {
    const int row = (p.next_symbol_row + k) % rows;
    if (out.size() > start && out.size() - start >= budget) {
      p.next_symbol_row = row;
      return {true, cells != shown_cells};
    }
    append_symbol_changes(out, cells, shown_cells, columns, colors,
                          {row, 0, row + 1, panel_left});
    append_symbol_changes(out, cells, shown_cells, columns, colors,
                          {row, panel_right, row + 1, columns});
  }
  p.next_symbol_row = 0;
  return {};
}

}  // namespace

PictureFormat choose_format(const TerminalAnswers& answers, bool terminfo_direct_colors,
                            int terminfo_colors, bool terminfo_bold) {
  PictureFormat chosen;
  chosen.pixels = answers.kitty ? PixelMode::kitty
                  : answers.sixels ? PixelMode::sixels
                                   : PixelMode::symbols;
  const TextColors own = terminfo_colors >= 16 ? TextColors::ansi16
                         : terminfo_bold       ? TextColors::ansi8
                                               : TextColors::ansi8_plain;
  chosen.colors = terminfo_direct_colors || answers.kitty || environment_says_direct_colors()
                      ? TextColors::direct
                      : own;
  const char* term = std::getenv("TERM");
  if (!locale_is_utf8()) chosen.glyphs = SymbolGlyphs::ascii;
  else if (term && std::string_view(term).starts_with("linux")) chosen.glyphs = SymbolGlyphs::halves;
  chosen.sixel_colors = mlterm() ? SixelColors::bytes : SixelColors::percent;
  if (answers.sixel_registers > 0) chosen.sixel_registers = answers.sixel_registers;
  chosen.sixels_over_sixels = answers.version.starts_with("XTerm(");
  static const char* const pixel_names[] = {"kitty", "sixels", "iterm2", "symbols"};
  static const PixelMode pixel_modes[] = {PixelMode::kitty, PixelMode::sixels, PixelMode::iterm2,
                                          PixelMode::symbols};
  override_from("VORELINT_TERMINAL_PIXELS", pixel_names, pixel_modes, chosen.pixels);
  // 256 colours hold none of the 16 but black and white: those are the 16 ANSI ones.
  static const char* const color_names[] = {"truecolor", "256", "16", "8"};
  static const TextColors depths[] = {TextColors::direct, TextColors::ansi16, TextColors::ansi16,
                                      TextColors::ansi8};
  override_from("VORELINT_TERMINAL_COLORS", color_names, depths, chosen.colors);
  return chosen;
}

FramePlace place_pixels(const TerminalSize& terminal) {
  FramePlace frame;
  if (terminal.cell_width > 0 && terminal.cell_height > 0) {
    frame.cell_width = terminal.cell_width;
    frame.cell_height = terminal.cell_height;
  }
  const int free_rows = std::max(terminal.rows - 1, 1);
  // In wide numbers, whatever the terminal said, and never more than the largest picture.
  std::int64_t room_width = std::int64_t{std::max(terminal.columns, 1)} * frame.cell_width;
  std::int64_t room_height = std::int64_t{free_rows} * frame.cell_height;
  if (terminal.largest_width > 0) room_width = std::min<std::int64_t>(room_width, terminal.largest_width);
  if (terminal.largest_height > 0) room_height = std::min<std::int64_t>(room_height, terminal.largest_height);
  room_width = std::min<std::int64_t>(room_width, largest_picture_width);
  room_height = std::min<std::int64_t>(room_height, largest_picture_height);
  frame.scale = static_cast<int>(std::min(room_width / graphics_width, room_height / graphics_height));
  frame.width = graphics_width * frame.scale;
  frame.height = graphics_height * frame.scale;
  if (frame.scale == 0) {
    frame.width = static_cast<int>(std::max<std::int64_t>(std::min(room_width, room_height * 4 / 3), 4));
    frame.height = frame.width * 3 / 4;
  }
  frame.columns = (frame.width + frame.cell_width - 1) / frame.cell_width;
  frame.rows = (frame.height + frame.cell_height - 1) / frame.cell_height;
  frame.left = 1 + std::max(terminal.columns - frame.columns, 0) / 2;
  frame.top = 1 + std::max(free_rows - frame.rows, 0) / 2;
  return frame;
}

void set_picture_format(TerminalPicture& picture, const PictureFormat& chosen) {
  picture.format = chosen;
  picture.in_symbols = chosen.pixels == PixelMode::symbols || pixels_too_small(picture.place);
  lay_picture_tiles(picture);
}

void set_terminal_size(TerminalPicture& picture, const TerminalSize& terminal) {
  const TerminalSize& size = picture.size = terminal;
  picture.place = place_pixels(size);
  picture.in_symbols = picture.format.pixels == PixelMode::symbols || pixels_too_small(picture.place);
  picture.symbols_place = place_symbols(size.columns, size.rows, size.cell_width, size.cell_height);
  picture.shown_cells.clear();
  picture.next_symbol_row = 0;
  lay_picture_tiles(picture);
}

FrameOutcome append_graphics_update(TerminalPicture& picture, std::string& out, bool whole,
                                    std::size_t budget) {
  if (picture.in_symbols) return append_symbols_update(picture, out, whole, budget);
  return append_pixels_update(picture, out, whole, budget);
}

bool append_graphics_frame(TerminalPicture& picture, std::string& out, bool whole) {
  return append_graphics_update(picture, out, whole, static_cast<std::size_t>(-1)).made;
}

const char* clear_pictures_text(PixelMode pixels) {
  return pixels == PixelMode::kitty ? kitty_clear : "";
}
