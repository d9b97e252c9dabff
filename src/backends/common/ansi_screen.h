#pragma once
// The text mode screen as coloured text for a terminal: the rows from row 1 down to the
// last one written (the last non-blank row, or the row above the cursor when that is
// further down), each character of code page 437 in UTF-8, its colour as an ANSI SGR
// colour of the 16 (SGR 5 on colours 16 to 31, which blink), each row ended by a reset
// and CR LF; the cursor is then left where the screen's cursor stands. The text begins
// wherever the terminal's cursor is; to lay it out at the screen's own rows, home and
// clear the terminal first.
#include <array>
#include <string>

#include "screen/screen.h"

using TextCells = std::array<TextCell, text_columns * text_mode_rows>;

std::string ansi_text_screen(const TextCells& cells, int cursor_row, int cursor_column);

// The closing screen as the terminal is to keep it: the terminal homed and cleared, then
// the text screen as it stands.
std::string ansi_closing_screen();
