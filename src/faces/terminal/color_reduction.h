#pragma once
// The colours of an area-averaged picture brought down to the registers a sixel image
// has: all of them where they are few enough, else by median cut (the box of colours
// that spans the widest range is split at the median of its pixels, until there are as
// many boxes as registers; each box is the mean of its pixels).
#include <cstdint>
#include <vector>

#include "screen/face.h"

// The colours (0xRRGGBB) reduced to at most `count` (1 or more); indices gets each value's
// colour number in the result.
std::vector<Rgb> reduce_colors(const std::vector<std::uint32_t>& values, int count,
                               std::vector<std::uint8_t>& indices);
