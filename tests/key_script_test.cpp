// The picture tool's key scripts: one key a character, named keys in angle brackets,
// <after N> for a key pressed during drawing, and UTF-8 characters as code page 437 keys.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/key_script.h"

namespace {

// A key with a character has its code and scan 0; a key without one has code 0 and is told apart
// by its scan code.
struct NamedKeyCase {
  const char* script;
  int code;
  int scan;
};

// The function keys are not one run of scan codes: F1 to F10 take 59 to 68, but F11 and F12 take
// 133 and 134.
const NamedKeyCase named_key_cases[] = {
    {"<lt>", '<', 0},     {"<enter>", 13, 0},   {"<esc>", 27, 0},     {"<space>", ' ', 0},
    {"<tab>", 9, 0},      {"<bs>", 8, 0},       {"<up>", 0, 72},      {"<down>", 0, 80},
    {"<left>", 0, 75},    {"<right>", 0, 77},   {"<home>", 0, 71},    {"<end>", 0, 79},
    {"<pgup>", 0, 73},    {"<pgdn>", 0, 81},    {"<ins>", 0, 82},     {"<del>", 0, 83},
    {"<f1>", 0, 59},      {"<f2>", 0, 60},      {"<f5>", 0, 63},      {"<f9>", 0, 67},
    {"<f10>", 0, 68},     {"<f11>", 0, 133},    {"<f12>", 0, 134},    {">", '>', 0},
    {"6", '6', 0},        {"N", 'N', 0},        {" ", ' ', 0},
    // Any character by its number, and any key without one by its scan code.
    {"<code 0>", 0, 0},   {"<code 1>", 1, 0},   {"<code 127>", 127, 0}, {"<code 255>", 255, 0},
    {"<scan 1>", 0, 1},   {"<scan 84>", 0, 84}, {"<scan 255>", 0, 255},
    // Beyond ASCII: the code page 437 byte of the character.
    {"\u03A9", 0xEA, 0},  // Ω
    {"\u221E", 0xEC, 0},  // ∞
    {"\u00E9", 0x82, 0},  // é
    {"\u2591", 0xB0, 0},  // ░
    {"\u00A0", 0xFF, 0},  // no-break space
    {"\u263A", 0x01, 0},  // the smiling face of code 1
};

void PrintTo(const NamedKeyCase& c, std::ostream* out) {
  static const char hex[] = "0123456789ABCDEF";
  for (const char* p = c.script; *p; ++p) {
    // Where char is signed, a UTF-8 byte is negative, and byte >> 4 would then index in front of
    // the hex table.
    auto byte = static_cast<unsigned char>(*p);
    if (byte > ' ' && byte < 0x7F) {
      *out << *p;
    } else {
      *out << "\\x" << hex[byte >> 4] << hex[byte & 15];
    }
  }
}

class NamedKey : public ::testing::TestWithParam<NamedKeyCase> {};

TEST_P(NamedKey, IsOneKeyWithItsCodes) {
  const NamedKeyCase& c = GetParam();
  KeyScript script = parse_key_script(c.script);
  ASSERT_EQ(script.error, "") << c.script;
  // This has to stop the test, since the lines below read keys[0].
  ASSERT_EQ(script.keys.size(), 1u) << c.script;
  EXPECT_EQ(script.keys[0].key.code, c.code) << c.script;
  EXPECT_EQ(script.keys[0].key.scan, c.scan) << c.script;
  EXPECT_EQ(script.keys[0].after_polls, pressed_when_waiting) << c.script;
}

INSTANTIATE_TEST_SUITE_P(Keys, NamedKey, ::testing::ValuesIn(named_key_cases));

TEST(KeyScript, EachCharacterIsOneKeyInOrder) {
  // A bare '<' opens a name, so the character itself is written <lt>. The two UTF-8 characters are
  // two and three bytes long but give one key each.
  KeyScript script = parse_key_script("8\u03A9<enter>6<lt>\u221E");
  ASSERT_EQ(script.error, "");
  std::vector<int> codes;
  for (const ScriptedKey& key : script.keys) codes.push_back(key.key.code);
  EXPECT_EQ(codes, (std::vector<int>{'8', 0xEA, 13, '6', '<', 0xEC}));
}

TEST(KeyScript, EmptyScriptHasNoKeys) {
  KeyScript script = parse_key_script("");
  EXPECT_EQ(script.error, "");
  EXPECT_TRUE(script.keys.empty());
}

TEST(KeyScript, AfterBelongsToTheNextKeyOnly) {
  KeyScript script = parse_key_script("886<after 0>x<after 1234>N6<after 5><f1>");
  ASSERT_EQ(script.error, "");
  std::vector<std::int64_t> counts;
  for (const ScriptedKey& key : script.keys) counts.push_back(key.after_polls);
  const std::int64_t w = pressed_when_waiting;
  // 0 and w are different things: a key after 0 polls comes with the first poll, while w marks a
  // key that polling does not give. The '6' behind N is back at w, so a count does not carry over.
  EXPECT_EQ(counts, (std::vector<std::int64_t>{w, w, w, 0, 1234, w, 5}));
  EXPECT_EQ(script.keys[3].key.code, 'x');
  EXPECT_EQ(script.keys[6].key.scan, 59);
}

// At the end, <after N> stands for the polls of a drawing that the last key started: the
// screen at poll N + 1 after it.
TEST(KeyScript, AfterAtTheEndIsTheScriptsOwn) {
  KeyScript script = parse_key_script("886<after 10>");
  ASSERT_EQ(script.error, "");
  EXPECT_EQ(script.keys.size(), 3u);
  // With no key behind it, the count goes to end_after and adds no key: the script still has its
  // three.
  EXPECT_EQ(script.end_after, 10);
  EXPECT_EQ(parse_key_script("<after 0>").end_after, 0);
  EXPECT_TRUE(parse_key_script("<after 0>").keys.empty());
  EXPECT_EQ(parse_key_script("886").end_after, pressed_when_waiting);
  EXPECT_EQ(parse_key_script("<after 3>x<after 9>").end_after, 9);
  // The longest count is taken over the keys and the end together: 3 and 9 give 9 from the end, 30
  // and 9 give 30 from the key. A script without counts gives pressed_when_waiting.
  EXPECT_EQ(longest_after(parse_key_script("<after 3>x<after 9>")), 9);
  EXPECT_EQ(longest_after(parse_key_script("<after 30>x<after 9>")), 30);
  EXPECT_EQ(longest_after(parse_key_script("886")), pressed_when_waiting);
  EXPECT_NE(parse_key_script("886<after 10><after 1>").error.find("two <after N> in a row"),
            std::string::npos);
}

// Written back, every key a face can give reads again as the same key, in the one way a
// script writes it: the key log's text is the picture tool's script of those keys.
TEST(KeyScript, EveryKeyIsWrittenSoThatItReadsBack) {
  for (int code = 0; code < 256; ++code) {
    for (int scan : {0, 1, 59, 133, 255}) {
      // The scan code is set to 0 for a key with a character, because the written script does not
      // carry it and the comparison below would fail.
      const Key key{static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code ? 0 : scan)};
      // The same key goes in twice, once after 7 polls and once waiting, so a count that leaked
      // into the second key or into the end count of 3 would show.
      const std::string text = key_script_text({ScriptedKey{key, 7}, ScriptedKey{key}}, 3);
      KeyScript again = parse_key_script(text);
      ASSERT_EQ(again.error, "") << text;
      ASSERT_EQ(again.keys.size(), 2u) << text;
      EXPECT_EQ(again.keys[0].key.code, key.code) << text;
      EXPECT_EQ(again.keys[0].key.scan, key.scan) << text;
      EXPECT_EQ(again.keys[0].after_polls, 7) << text;
      EXPECT_EQ(again.keys[1].after_polls, pressed_when_waiting) << text;
      EXPECT_EQ(again.end_after, 3) << text;
      // c >= 0 lets the bytes of UTF-8 characters pass where char is signed; they are negative
      // there and would otherwise count as below the blank.
      for (char c : text) EXPECT_FALSE(c >= 0 && c < ' ') << "a control character in " << text;
    }
  }
  // The text must come back byte for byte. Codes and scan codes without a name of their own, here
  // 7 and 94, keep their number form.
  EXPECT_EQ(key_script_text(parse_key_script("88<lt>\u03A9<down><f12><after 5>x<code 7><scan 94>").keys),
            "88<lt>\u03A9<down><f12><after 5>x<code 7><scan 94>");
  // A character key's scan code never reaches the program.
  EXPECT_EQ(key_script_text({ScriptedKey{Key{'a', 30}}}), "a");
}

TEST(KeyScript, AfterTakesEighteenDigits) {
  KeyScript script = parse_key_script("<after 999999999999999999>x");
  ASSERT_EQ(script.error, "");
  // Eighteen nines fit in 64 signed bits, which reach about 9.2 * 10^18; a number of twenty digits
  // would not.
  EXPECT_EQ(script.keys[0].after_polls, 999999999999999999);
  // 0s in front add nothing.
  script = parse_key_script("<after 00000000000000000000012>x<after 0>");
  ASSERT_EQ(script.error, "");
  // Leading zeros do not count towards the eighteen digits: this number is written with more than
  // that and still reads as 12.
  EXPECT_EQ(script.keys[0].after_polls, 12);
  EXPECT_EQ(script.end_after, 0);
}

struct BadScript {
  const char* what;
  std::string script;
  std::string message_part;  // the error names the fault
};

const BadScript bad_scripts[] = {
    {"unknown name", "88<foo>6", "unknown key name \"<foo>\" at character 3"},
    {"upper-case name", "<F1>", "unknown key name \"<F1>\""},
    {"upper-case enter", "<Enter>", "unknown key name \"<Enter>\""},
    {"empty name", "<>", "unknown key name \"<>\""},
    {"f0", "<f0>", "unknown key name \"<f0>\""},
    {"f13", "<f13>", "unknown key name \"<f13>\""},
    {"code past 255", "<code 256>", "\"<code 256>\" at character 1: write <code N> with N a character from 0 to 255"},
    {"code without a number", "8<code>", "\"<code>\" at character 2"},
    {"code with a sign", "<code -1>", "\"<code -1>\""},
    {"scan 0", "<scan 0>", "write <scan N> with N a scan code from 1 to 255"},
    {"scan past 255", "<scan 1000>", "\"<scan 1000>\""},
    {"upper-case code", "<CODE 5>", "unknown key name \"<CODE 5>\""},
    {"f01", "<f01>", "unknown key name \"<f01>\""},
    {"escape sequence in a name", "<\x1b[2J>", "unknown key name \"<\\x1B[2J>\" at character 1"},
    {"long name, cut", "<" + std::string(100000, 'k') + ">",
     "\"<" + std::string(60 - 1, 'k') + "\"... (100002 bytes) at character 1"},
    {"unclosed", "88<enter", "unclosed '<' at character 3"},
    {"lone less-than", "<", "unclosed '<'"},
    {"after without count", "<after>x", "\"<after>\""},
    {"after with negative count", "<after -1>x", "\"<after -1>\""},
    {"after with letters", "<after x>x", "\"<after x>\""},
    {"after with two blanks", "<after  5>x", "\"<after  5>\""},
    {"after with a trailing blank", "<after 5 >x", "\"<after 5 >\""},
    {"after with a fraction", "<after 1.5>x", "\"<after 1.5>\""},
    {"after with nineteen digits", "<after 1234567890123456789>x",
     "\"<after 1234567890123456789>\" at character 1: N is larger than 999999999999999999 polls"},
    {"after with twenty digits", "8<after 99999999999999999999>x", "at character 2: N is larger than"},
    {"two afters in a row", "<after 1><after 2>x", "two <after N> in a row at character 10"},
    {"no code page 437 character", "86\u4E2D", "U+4E2D at character 3"},
    {"no code page 437 character, supplementary", "\U0001F600", "U+1F600"},
    {"place counted in characters", "\u03A9\u221E<x>", "at character 3"},
    {"truncated UTF-8 at the end", "8\xE2\x88", "truncated UTF-8 character at character 2"},
    {"truncated two-byte character", "\xCE", "truncated UTF-8"},
    {"lone continuation byte", "8\x80", "malformed UTF-8 at character 2"},
    {"lead byte followed by ASCII", "\xCE" "A", "malformed UTF-8"},
    {"overlong form", "\xC0\xBC", "malformed UTF-8"},
    {"overlong three-byte form", "\xE0\x80\xBC", "malformed UTF-8"},
    {"surrogate", "\xED\xA0\x80", "malformed UTF-8"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", "malformed UTF-8"},
    {"byte FF", "\xFF", "malformed UTF-8"},
};

// Prints the description instead of the script, which may be 100,002 bytes long or not valid
// UTF-8.
void PrintTo(const BadScript& c, std::ostream* out) { *out << c.what; }

class BadKeyScript : public ::testing::TestWithParam<BadScript> {};

TEST_P(BadKeyScript, IsRefusedWithAMessageAndNoKeys) {
  const BadScript& c = GetParam();
  KeyScript script = parse_key_script(c.script);
  EXPECT_NE(script.error.find(c.message_part), std::string::npos)
      << c.what << ": \"" << script.error << "\"";
  // Keys read before the fault are dropped too: "88<foo>6" gives none, although two good keys
  // stand in front of the bad name. A caller therefore cannot play half a script.
  EXPECT_TRUE(script.keys.empty()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Scripts, BadKeyScript, ::testing::ValuesIn(bad_scripts));

}  // namespace
