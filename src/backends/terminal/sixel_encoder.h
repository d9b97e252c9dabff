#pragma once
// A picture of the 16 colours as one sixel image, in 16 colour registers of its own:
// every pixel written in its colour, nothing quantised or dithered.
#include <string>

#include "screen/picture.h"

// How the registers give their colours. Sixel colours are whole percents, and the
// VGA levels 85 and 170 are not: 33 % and 67 % come nearest (xterm shows 84 and 171).
// mlterm also takes 0-255 values (colour space 3), which are exact.
enum class SixelColors { percent, bytes };

// Appends the picture enlarged `scale` times, from DCS to ST; the terminal draws it from
// the cursor's cell.
void append_sixels(std::string& out, const Picture& picture, int scale, SixelColors colors);

// The whole percent nearest to a level of 0 to 255.
int sixel_percent(int level);
