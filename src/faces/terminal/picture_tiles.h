#pragma once
// A pixel picture in tiles, so that only what changed is sent again: bands of the
// terminal's cell rows (one, or two where cells are less than 11 pixels high), each cut
// where the panel ends (program/layout.h's panel columns), the panel's part on the left, and
// the figure's part whole or in pieces of so many pixels, so that over a slow connection
// no tile takes long.
// Tiles stand on whole cells, so that each can be an image of its own at a cell of the
// terminal.
#include <vector>

#include "faces/terminal/pixel_raster.h"

struct Tile {
  int left = 0, top = 0, right = 0, bottom = 0;  // the raster's pixels, the ends excluded
  int column = 0, row = 0;                       // its top-left cell, from 0, in the picture's cells
  bool panel = false;                            // the panel's part of its band
};

// The tiles of a picture of width x height pixels in cells of cell_width x cell_height,
// the panel's part panel_width pixels wide, the figure's in pieces of about piece_pixels
// on whole cells (0: whole); one tile for the whole picture where `whole`.
std::vector<Tile> lay_tiles(int width, int height, int cell_width, int cell_height,
                            int panel_width, bool whole, int piece_pixels = 0);

// Whether the tile's pixels differ between the two rasters (of the same size).
bool tile_differs(const Tile& tile, const Raster& wanted, const Raster& shown);
// The tile's pixels from one raster into the other.
void copy_tile(const Tile& tile, const Raster& from, Raster& to);
// The tile's pixels, row by row.
std::vector<std::uint32_t> tile_values(const Tile& tile, const Raster& raster);
