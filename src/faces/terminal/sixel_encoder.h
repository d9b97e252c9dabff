#pragma once
// Sixel images in colour registers of their own: every pixel written in its register,
// nothing dithered. A picture of the 16 colours takes the VGA's 16 as registers 0 to 15;
// an area-averaged one the registers its colours were reduced to.
#include <cstdint>
#include <string>
#include <vector>

#include "screen/picture.h"
#include "screen/face.h"

// How the registers give their colours. Sixel colours are whole percents, and the
// VGA levels 85 and 170 are not: 33 % and 67 % come nearest (xterm shows 84 and 171).
// mlterm also takes 0-255 values (colour space 3), which are exact.
enum class SixelColors { percent, bytes };

// A pixel that the image leaves as it is on the terminal (what was drawn there stays).
constexpr std::uint8_t sixel_nothing = 255;

// Appends the image from DCS to ST, enlarged `scale` times: pixels holds width x height
// register numbers, each below registers.size() (at most 255), or sixel_nothing. Only the
// registers its pixels use are set. The terminal draws it from the cursor's cell.
void append_sixel_image(std::string& out, const std::uint8_t* pixels, int width, int height,
                        const std::vector<Rgb>& registers, int scale, SixelColors colors);
// The picture's colour numbers in the VGA's 16 registers.
void append_sixels(std::string& out, const Picture& picture, int scale, SixelColors colors);

// The whole percent nearest to a level of 0 to 255.
int sixel_percent(int level);
