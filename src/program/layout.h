#pragma once
// Where the program draws, as far as a face may know it: the figure's viewport, the
// panel's text columns beside it, the prompt's row, and the points of a ray.
#include "screen/screen_model.h"

// The figure's viewport, in screen pixels, ends included; its frame lies one pixel outside.
constexpr int figure_left = 150, figure_top = 1, figure_right = 638, figure_bottom = 478;

// The centre of the figure's rays, in the viewport's coordinates.
constexpr float figure_centre_x = 250, figure_centre_y = 240;

// The panel: the text columns wholly left of the figure's frame, 1 to 18. Everything the
// program prints in graphics mode stands in them.
constexpr int panel_columns = (figure_left - 1) / cell_width;

// The prompt of an interrupted drawing stands on this text row, in the panel's columns.
constexpr int prompt_row = 25;

// The points of every ray: radii 1 to 238.
constexpr int ray_points = 238;
