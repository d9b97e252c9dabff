#pragma once
// The 8 x 16 code page 437 console font, compiled in from the system's font file: 256
// glyphs of 16 rows, one byte a row, the leftmost pixel in the high bit.
extern const unsigned char font_glyphs[256 * 16];

inline const unsigned char* glyph_rows(unsigned char character) {
  return font_glyphs + character * 16;
}
