#pragma once
// What a terminal shows after the bytes the terminal face wrote to it, for the tests and
// the benchmarks: the cells' characters and colours, and the pixels of the sixel images
// and kitty's PNG images at the cells they were drawn at. It knows what the face writes
// (cursor positions, colours, erasing, UTF-8, sixels, kitty's images and their deletion)
// and passes over everything else (modes, titles).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// A colour as 0xRRGGBB, or none: the terminal's own.
constexpr std::uint32_t own_color = 0xFF000000u;

struct ReplayCell {
  char32_t symbol = ' ';
  std::uint32_t fg = own_color, bg = own_color;
  bool operator==(const ReplayCell&) const = default;
};

struct KittyImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
};

struct KittyPlacement {
  int id = 0, row = 0, column = 0, z = 0;
  long order = 0;  // placed later: drawn above at the same z
};

struct TerminalReplay {
  int columns = 80, rows = 24, cell_width = 8, cell_height = 16;
  int row = 0, column = 0;  // the cursor, from 0
  std::uint32_t fg = own_color, bg = own_color;  // the colours in force
  // Bold shows an ANSI foreground of the 8 as its light one, as the Linux console does.
  bool bold = false;
  int fg_ansi = -1;  // the ANSI foreground of the 8 or 16 in force, -1 for none
  std::vector<ReplayCell> cells;
  std::vector<std::uint32_t> sixel_pixels;  // own_color where no sixel drew
  std::map<int, KittyImage> images;
  std::vector<KittyPlacement> placements;
  long placed = 0;
  std::string pending;       // a sequence not yet complete
  std::size_t searched = 0;  // how far into `pending` its end was looked for
  std::string kitty_control, kitty_data;  // an image whose chunks are still coming
  // Called before the whole screen is erased (CSI 2 J) and before kitty's images are all
  // deleted, with the screen as it stood.
  std::function<void(const TerminalReplay&)> before_clear;
};

void start_replay(TerminalReplay& replay, int columns, int rows, int cell_width, int cell_height);
void feed_replay(TerminalReplay& replay, std::string_view bytes);
// The pixels the terminal shows, columns * cell_width by rows * cell_height: the sixels
// with kitty's images over them; own_color where neither drew.
std::vector<std::uint32_t> replay_pixels(const TerminalReplay& replay);
// One of those pixels.
std::uint32_t replay_pixel(const TerminalReplay& replay, int x, int y);
// Whether anything but the terminal's own blank is shown.
bool replay_shows_anything(const TerminalReplay& replay);
// The cells as lines of text.
std::string replay_text(const TerminalReplay& replay);
// The cells as lines of "SYMBOL:FG:BG" words (the symbol in hex, the colours as RRGGBB or -).
std::string replay_cells(const TerminalReplay& replay);
// Writes pixels (own_color as black) as an RGB PNG file; false when it could not.
bool write_replay_png(const std::string& path, int width, int height,
                      const std::vector<std::uint32_t>& pixels);
