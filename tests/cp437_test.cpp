// Code page 437 and Unicode: the glyphs of the program's bytes both ways.
#include <ostream>

#include <gtest/gtest.h>

#include "screen/cp437.h"

namespace {

// Checks the byte-to-glyph table and its reverse lookup against each other, first on chosen pairs,
// then over whole ranges, and last through UTF-8 conversion. Bytes are held as int, so 0xEA
// indexes the table as 234, never as a negative char.
struct GlyphCase {
  int byte;
  char32_t code_point;
};

const GlyphCase glyph_cases[] = {
    {0xEA, 0x03A9},  // Ω, first half of the monogram
    {0xEC, 0x221E},  // ∞, second half
    {0xB0, 0x2591},  // ░ light shade
    {0xDB, 0x2588},  // █ full block
    {0x80, 0x00C7},  // Ç
    {0xE1, 0x00DF},  // ß
    {0xFF, 0x00A0},  // no-break space
    {0x01, 0x263A},  // ☺, the glyph of control code 1
    {0x7F, 0x2302},  // ⌂
    {'A', 'A'},
    {'<', '<'},
    {'~', '~'},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GlyphCase.
void PrintTo(const GlyphCase& c, std::ostream* out) { *out << "byte " << c.byte; }

class Cp437Glyph : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437Glyph, MapsBothWays) {
  const GlyphCase& c = GetParam();
  EXPECT_EQ(cp437_to_unicode[c.byte], c.code_point) << c.byte;
  EXPECT_EQ(unicode_to_cp437(c.code_point), c.byte) << c.byte;
}

INSTANTIATE_TEST_SUITE_P(Glyphs, Cp437Glyph, ::testing::ValuesIn(glyph_cases));

// Stops before 0x7F, whose glyph is U+2302 and not the control character.
TEST(Cp437, PrintableAsciiIsItself) {
  for (int c = 0x20; c < 0x7F; ++c) {
    EXPECT_EQ(cp437_to_unicode[c], static_cast<char32_t>(c)) << c;
    EXPECT_EQ(unicode_to_cp437(static_cast<char32_t>(c)), c) << c;
  }
}

// Passes only if no two of these bytes share a glyph; zero is left out because its blank comes
// back as 0x20.
TEST(Cp437, EveryByteButZeroComesBackFromItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode[byte]), byte) << byte;
  }
}

TEST(Cp437, ZeroIsShownAsABlank) {
  EXPECT_EQ(cp437_to_unicode[0], U' ');
  EXPECT_EQ(unicode_to_cp437(U' '), 0x20);
}

TEST(Cp437, CharactersWithoutAByteGiveMinusOne) {
  // Control codes have no byte of their own here: 0x01 is reached through U+263A, not U+0001.
  for (char32_t c : {U'\u4E2D', U'\u20AC', U'\U0001F600', U'\u0007', U'\u0000', U'\u007F',
                     U'\u00C0'}) {
    EXPECT_EQ(unicode_to_cp437(c), -1) << static_cast<unsigned>(c);
  }
}

TEST(Cp437, TextConvertsToUtf8) {
  EXPECT_EQ(cp437_to_utf8(" \xEA\xEC VORELINT c."), " \u03A9\u221E VORELINT c.");
  // The explicit length 3 keeps the zero byte, where a plain literal would end the string after
  // 0xB0.
  EXPECT_EQ(cp437_to_utf8(std::string("\xB0\x00!", 3)), "\u2591 !");
  EXPECT_EQ(cp437_to_utf8(""), "");
}

}  // namespace
