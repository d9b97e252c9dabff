#pragma once
// The text mode screen as coloured text for a terminal, as the PC showed it: on black
// whatever the terminal's own colours (each row erased on black first), from row 1 down to
// the last one written (the last non-blank row, or the row above the cursor when that is
// further down), each character of code page 437 in UTF-8 in its colour (SGR 5 on colours
// 16 to 31, which blink), each row wrapped at its blanks where the terminal is narrower
// (the terminal itself would cut words, and scroll the first rows away) and ended by a
// reset and CR LF;
// the cursor is then left where the screen's cursor stands. The text begins wherever the terminal's cursor is; to
// lay it out at the screen's own rows, home and clear the terminal first.
#include <array>
#include <string>

#include "screen/face.h"

using TextCells = std::array<TextCell, text_columns * text_mode_rows>;

// The colours as the VGA's own in 24-bit SGR (exact, where the terminal takes them), as
// the 16 ANSI colours (the terminal's palette decides their shades), or as the 8 of a
// terminal that has only those: the light ones bold (which shows them light on the Linux
// console and in xterm), or without bold each the nearest of the 8 (dark grey the light
// one); backgrounds always the nearest of the 8.
enum class TextColors { ansi16, direct, ansi8, ansi8_plain };

// The SGR parameters that set a colour (0 to 15) of the foreground or the background,
// without the leading semicolon; a bold foreground begins with "1;".
std::string color_parameters(int color, bool background, TextColors colors);
// The nearest of the 8 ANSI colours to one of the 16.
constexpr int nearest_of_eight(int color) { return color == 8 ? 7 : color & 7; }

std::string ansi_text_screen(const TextCells& cells, int cursor_row, int cursor_column,
                             TextColors colors = TextColors::ansi16, int columns = text_columns);

// The closing screen as the terminal is to keep it: the terminal homed and cleared to
// black (where it clears in the colour set, as most do), then the text screen as it stands.
std::string ansi_closing_screen(TextColors colors = TextColors::ansi16, int columns = text_columns);
