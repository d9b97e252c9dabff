#pragma once
// Code page 437, the character set of the program's texts, and Unicode.
#include <string>
#include <string_view>

extern const char32_t cp437_to_unicode[256];

// The code page 437 byte whose glyph is this character, or -1 where there is none.
// Printable ASCII maps to itself; the other control codes have no byte.
int unicode_to_cp437(char32_t code_point);

std::string cp437_to_utf8(std::string_view text);
void append_utf8(std::string& out, char32_t code_point);
