/*
 * Lays tiles over a raster and compares, copies or reads out the pixels of one. The layout works
 * from sizes alone, band by band from the top, with the panel's tile before the figure's. The
 * other functions find a tile's rows at y * width + left, so the tile must lie inside the raster.
 */
#include "faces/terminal/picture_tiles.h"

#include <algorithm>

namespace {

// A band is a row of cells (two where they are less than 11 pixels high).
constexpr int band_pixels = 16;

}  // namespace

std::vector<Tile> lay_tiles(int width, int height, int cell_width, int cell_height,
                            int panel_width, bool whole, int piece_pixels) {
  std::vector<Tile> tiles;
  if (width <= 0 || height <= 0) return tiles;
  if (whole) return {{0, 0, width, height, 0, 0, false}};
  cell_width = std::max(cell_width, 1);
  cell_height = std::max(cell_height, 1);
  // Rounded to the nearest whole number of cells: height 10 gives 21 / 10 = 2, height 11 gives 21
  // / 11 = 1.
  const int band_cells = std::max(1, (band_pixels + cell_height / 2) / cell_height);
  // The cell where the panel ends goes with the panel.
  const int panel_cells = std::clamp((panel_width + cell_width - 1) / cell_width, 0,
                                     (width + cell_width - 1) / cell_width);
  // A panel of 100 pixels in cells 8 wide takes 13 cells, so the split is at 104, or at the
  // picture's edge if that comes first.
  const int split = std::min(width, panel_cells * cell_width);
  for (int row = 0; row * cell_height < height; row += band_cells) {
    const int top = row * cell_height, bottom = std::min(height, (row + band_cells) * cell_height);
    if (split > 0) tiles.push_back({0, top, split, bottom, 0, row, true});
    // The division rounds down: 4000 pixels in a band of 16 with cells 8 wide give 31 cells. At
    // least one cell is taken, or the loop would not advance.
    const int piece_cells = piece_pixels <= 0 ? (width + cell_width - 1) / cell_width
                                              : std::max(1, piece_pixels / ((bottom - top) * cell_width));
    for (int column = panel_cells; column * cell_width < width; column += piece_cells) {
      const int left = column * cell_width, right = std::min(width, (column + piece_cells) * cell_width);
      tiles.push_back({left, top, right, bottom, column, row, false});
    }
  }
  return tiles;
}

bool tile_differs(const Tile& tile, const Raster& wanted, const Raster& shown) {
  const std::size_t length = static_cast<std::size_t>(tile.right - tile.left);
  for (int y = tile.top; y < tile.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * wanted.width + tile.left;
    if (!std::equal(&wanted.values[at], &wanted.values[at] + length, &shown.values[at])) return true;
  }
  return false;
}

// The target must already have the source's size: nothing is resized here, and one offset serves
// both.
void copy_tile(const Tile& tile, const Raster& from, Raster& to) {
  const std::size_t length = static_cast<std::size_t>(tile.right - tile.left);
  for (int y = tile.top; y < tile.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * from.width + tile.left;
    std::copy_n(&from.values[at], length, &to.values[at]);
  }
}

std::vector<std::uint32_t> tile_values(const Tile& tile, const Raster& raster) {
  std::vector<std::uint32_t> out;
  out.reserve(static_cast<std::size_t>(tile.right - tile.left) * (tile.bottom - tile.top));
  for (int y = tile.top; y < tile.bottom; ++y) {
    const std::size_t at = static_cast<std::size_t>(y) * raster.width + tile.left;
    out.insert(out.end(), &raster.values[at], &raster.values[at] + (tile.right - tile.left));
  }
  return out;
}
