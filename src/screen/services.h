#pragma once
// The screen and keyboard services that the rest of the program calls. Numbers arrive as
// the program's single-precision values and are rounded here (halves to even); a value
// out of range stops the program with "Illegal function call".
#include <string_view>

#include "screen/short_text.h"

void set_screen_mode(float mode);
void clear_screen();
void set_text_color(float color);
void locate(float row);
void locate(float row, float column);
void print_text(std::string_view text);
void print_text_line(std::string_view text);
void print_number(float value);
void print_number_line(float value);
void set_viewport(float x1, float y1, float x2, float y2, float fill, float frame);
void plot_point(float x, float y, float color);
void draw_ellipse(float x, float y, float radius);
void draw_ellipse(float x, float y, float radius, float color, float aspect);
ShortText read_key();
ShortText poll_key();
[[noreturn]] void end_program();
