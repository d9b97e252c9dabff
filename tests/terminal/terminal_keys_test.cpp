// The terminal's bytes as keys: escape sequences of the cursor, editing and function keys
// as the PC's scan codes, control codes, UTF-8 into code page 437, and malformed input.
#include "faces/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/scoped_variable.h"

namespace {

// Each input as a word: a printable character itself, another character #code, a key
// without a character 0:scan, a command for the face by its name.
std::string key_texts(const std::vector<TerminalInput>& inputs) {
  std::string text;
  for (const TerminalInput& input : inputs) {
    if (!text.empty()) text += ' ';
    if (input.kind == InputKind::slower) text += "slower";
    else if (input.kind == InputKind::faster) text += "faster";
    else if (input.kind == InputKind::screenshot) text += "screenshot";
    else if (input.kind == InputKind::record) text += "record";
    else if (input.kind == InputKind::pause) text += "pause";
    else if (input.kind == InputKind::drop_script) text += "drop-script";
    else if (input.kind == InputKind::status_answer) text += "status";
    else if (input.key.code == 0) text += "0:" + std::to_string(input.key.scan);
    else if (input.key.code > ' ' && input.key.code < 0x7F) text += static_cast<char>(input.key.code);
    else text += "#" + std::to_string(input.key.code);
  }
  return text;
}

struct Case {
  const char* bytes;
  const char* keys;
};

void expect_keys(const char* term, std::initializer_list<Case> cases) {
  for (const Case& c : cases) {
    EXPECT_EQ(key_texts(decode_terminal_bytes(c.bytes, term)), c.keys)
        << "TERM=" << term << ", bytes " << ::testing::PrintToString(std::string(c.bytes));
  }
}

TEST(TerminalKeys, CursorAndEditingKeysGiveThePcScanCodes) {
  for (const char* term : {"xterm", "screen", "tmux-256color", "no-such-terminal"}) {
    expect_keys(term, {
        {"\x1b[A", "0:72"}, {"\x1b[B", "0:80"}, {"\x1b[D", "0:75"}, {"\x1b[C", "0:77"},
        {"\x1bOA", "0:72"}, {"\x1bOB", "0:80"}, {"\x1bOD", "0:75"}, {"\x1bOC", "0:77"},
        {"\x1b[H", "0:71"}, {"\x1b[F", "0:79"}, {"\x1b[1~", "0:71"}, {"\x1b[4~", "0:79"},
        {"\x1b[5~", "0:73"}, {"\x1b[6~", "0:81"}, {"\x1b[2~", "0:82"}, {"\x1b[3~", "0:83"},
        {"\x1b[1;2A", "0:72"}, {"\x1b[1;5D", "0:75"},  // modifiers do not change the key
    });
  }
}

TEST(TerminalKeys, FunctionKeysGiveThePcScanCodes) {
  for (const char* term : {"xterm", "screen", "tmux-256color", "no-such-terminal"}) {
    expect_keys(term, {
        {"\x1bOP", "0:59"}, {"\x1bOQ", "0:60"}, {"\x1bOR", "0:61"}, {"\x1bOS", "0:62"},
        {"\x1b[11~", "0:59"}, {"\x1b[15~", "0:63"}, {"\x1b[17~", "0:64"}, {"\x1b[18~", "0:65"},
        {"\x1b[19~", "0:66"}, {"\x1b[20~", "0:67"}, {"\x1b[21~", "0:68"},
        {"\x1b[23~", "0:133"}, {"\x1b[24~", "0:134"},
        {"\x1b[1;2P", "0:84"}, {"\x1b[21;2~", "0:93"},  // Shift+F1, Shift+F10
        {"\x1b[17;5~", "0:99"}, {"\x1b[1;3P", "0:104"},  // Ctrl+F6, Alt+F1
    });
  }
  // The Linux console's own F1 to F5.
  expect_keys("linux", {{"\x1b[[A", "0:59"}, {"\x1b[[E", "0:63"}, {"\x1b[A", "0:72"}});
}

TEST(TerminalKeys, CtrlF11AndCtrlF12StepTheCapAndAreNoKeys) {
  for (const char* term : {"xterm", "screen", "tmux-256color", "no-such-terminal"}) {
    expect_keys(term, {
        {"\x1b[23;5~", "slower"}, {"\x1b[24;5~", "faster"},
        {"a\x1b[23;5~b", "a slower b"}, {"\x1b[24;6~", "faster"},  // Ctrl+Shift too
    });
  }
}

// Ctrl+F5 a screenshot; with Alt or Shift a recording; Pause as kitty's keyboard protocol
// sends it, and the same private-use code typed or pasted as a character is no Pause (a
// key without a code page 437 character, as in the window); Shift+F8, Shift+F9 and
// Shift+F11, which every terminal passes on, the same three; Ctrl+F8 drops the rest of a
// script typed at the start. F5 with Alt or Shift alone, Shift+F10, Ctrl+Shift+F8 and
// Ctrl+Alt+F8 stay keys. A status answer is an input of its own, never a key.
TEST(TerminalKeys, TheFacesKeysAreCommandsForTheFaceAndNoKeys) {
  for (const char* term : {"xterm", "screen", "tmux-256color", "no-such-terminal"}) {
    expect_keys(term, {
        {"\x1b[15;5~", "screenshot"}, {"\x1b[15;7~", "record"}, {"\x1b[15;6~", "record"},
        {"a\x1b[15;5~b", "a screenshot b"}, {"\x1b[57362u", "pause"}, {"\x1b[57362;3u", "pause"},
        {"\x1b[15;3~", "0:108"}, {"\x1b[15;2~", "0:88"},
        {"\x1b[19;2~", "screenshot"}, {"\x1b[20;2~", "record"}, {"\x1b[23;2~", "pause"},
        {"\x1b[21;2~", "0:93"}, {"\x1b[19;6~", "0:101"}, {"8\x1b[0n2\x1b[3n", "8 status 2 status"},
        {"\xee\x80\x92", "0:0"}, {"a\xee\x80\x92\xee\x80\x92" "b", "a 0:0 0:0 b"},
        {"\x1b\xee\x80\x92", "#27 0:0"},
        {"\x1b[19;5~", "drop-script"}, {"x\x1b[19;5~y", "x drop-script y"}, {"\x1b[19;7~", "0:101"},
    });
  }
  // The Linux console's Shift+F8 and Shift+F9 are its F18 and F19; Shift+F3 its F13.
  expect_keys("linux", {{"\x1b[32~", "screenshot"}, {"\x1b[33~", "record"}, {"\x1b[25~", "0:86"}});
}

TEST(TerminalKeys, EnterTabBackspaceEscAndControlCodes) {
  expect_keys("xterm", {
      {"\r", "#13"}, {"\t", "#9"}, {"\x7f", "#8"}, {"\x08", "#8"}, {"\x1b", "#27"},
      {"\x01", "#1"}, {"\x03", "#3"}, {"\x0a", "#10"}, {"\x11", "#17"}, {"\x1a", "#26"},
      {"\x1c", "#28"}, {"\x1f", "#31"},
      {"\x1b[Z", "0:15"},                // Shift+Tab, the PC's back tab
      {"\x1b\x1b", "#27 #27"}, {"x\x1by", "x #27 y"},  // Esc then a key, or Alt+key
      {"86+4", "8 6 + 4"}, {" ", "#32"},
  });
  EXPECT_EQ(key_texts(decode_terminal_bytes(std::string_view("\0", 1), "xterm")), "0:0");  // Ctrl+@
}

TEST(TerminalKeys, Utf8CharactersBecomeCodePage437OrCodeZero) {
  expect_keys("xterm", {
      {"\xc3\xa9", "#130"},      // é
      {"\xc3\xb1", "#164"},      // ñ
      {"\xc2\xa3", "#156"},      // £
      {"\xcf\x80", "#227"},      // π
      {"\xe2\x96\x91", "#176"},  // ░
      {"\xc2\xa0", "#255"},      // no-break space
      {"\xc3\x87\xc3\xbc", "#128 #129"},
      {"\xe2\x82\xac", "0:0"},      // € is not in the code page
      {"\xf0\x9f\x98\x80", "0:0"},  // nor is an emoji
      {"\xc2\xae", "0:0"},          // ®
  });
}

TEST(TerminalKeys, MalformedAndTruncatedInputGivesCodeZeroOrItsBytes) {
  expect_keys("xterm", {
      {"\xc3", "0:0"},             // UTF-8 cut short
      {"\xe2\x82", "0:0"},
      {"\xff", "0:0"},             // never valid
      {"\xc3(", "0:0 ("},          // a lead byte before an ASCII character
      {"\xc0\xaf", "0:0 0:0"},     // an overlong /: C0 leads nothing, each byte is one
      {"\xed\xa0\x80", "0:0"},     // a surrogate
      {"\x1b[", "#27 ["},          // an escape sequence cut short: the keys of its bytes
      {"\x1b[1;5", "#27 [ 1 ; 5"},
      {"\x1bO", "#27 O"},
      {"\x1b[200~", ""},           // a sequence that is no key
      {"a\x1b[Ab", "a 0:72 b"},
  });
}

TEST(TerminalKeys, ReportsAndControlSequencesAreNoKeys) {
  for (const char* term : {"xterm", "xterm-256color", "linux", "no-such-terminal"}) {
    expect_keys(term, {
        {"\x1b[ D", ""}, {"a\x1b[1 qb", "a b"},         // intermediate bytes
        {"\x1b[?1;2c", ""}, {"\x1b[>0;95;0c", ""},      // reports of the terminal
        {"\x1b[?A", ""}, {"\x1b[<0;3;4M", ""}, {"\x1b[=1u", ""},
        {"\x1b\x1b[ D", ""},
    });
  }
}

// Left on by another program, mouse reporting sends ESC [ M and three bytes a click (at
// the right cell, " 86": QUIT); answers to questions asked at start-up may come after
// the wait for them (kitty's graphics answer, OSC and DCS answers). None is a key.
TEST(TerminalKeys, MouseReportsAndLateAnswersAreNoKeys) {
  for (const char* term : {"xterm", "xterm-256color", "tmux-256color", "no-such-terminal"}) {
    expect_keys(term, {
        {"\x1b[M 86", ""}, {"2\x1b[M#\xff\xff" "4", "2 4"}, {"\x1b[M", ""},  // X10 clicks
        {"\x1b_Gi=31;OK\x1b\\", ""}, {"8\x1b_Gi=31;ENOTSUPPORTED:x\x1b\\6", "8 6"},  // APC
        {"\x1b]11;rgb:0000/0000/0000\x07", ""}, {"\x1b]10;?\x1b\\2", "2"},   // OSC
        {"\x1bP1$r0m\x1b\\", ""}, {"\x1bX\x1b\\", ""}, {"\x1b^x\x1b\\", ""},  // DCS, SOS, PM
        {"\x1b\x1b_Gi=31;OK\x1b\\4", "4"},
    });
  }
}

// Alt with P, X, ], ^ or _ sends what starts an answer: without its end it is that key.
TEST(TerminalKeys, AltWithAKeyThatStartsAnAnswerIsStillAKey) {
  expect_keys("xterm", {
      {"\x1bP", "#27 P"}, {"\x1b]", "#27 ]"}, {"\x1b_", "#27 _"}, {"\x1bX", "#27 X"},
      {"\x1bP86", "#27 P 8 6"},            // nothing ends it: the keys typed after Alt+P
      {"\x1b_G\x1b[A", "#27 _ G 0:72"},    // cut short by a key's sequence
      {"\x1b_G\x1b", "#27 _ G #27"},
  });
  // Longer than any answer: keys, as they come.
  std::string expected = "#27 ]";
  for (int i = 0; i < 600; ++i) expected += " 2";
  EXPECT_EQ(key_texts(decode_terminal_bytes("\x1b]" + std::string(600, '2'), "xterm")), expected);
}

// However the bytes are cut into two reads, the keys are those of the bytes read at once.
TEST(TerminalKeys, EveryCutGivesTheKeysOfTheWhole) {
  struct CutCase {
    const char* term;
    std::string bytes;
  };
  const CutCase cases[] = {
      {"linux", "\x1b[[A\x1b[[E\x1b"}, {"linux", "\x1b\x1b[[Ax"},
      {"xterm", "a\x1b[1;5D\xc3\xa9\x1bOP\x1b\x1b[A\x1bx"},
      {"xterm-256color", "\x1b[ D\x1b[24;5~\xe2\x82\xac\x7f"},
      {"screen", "\x1b[1~\x1b[4~\xc3(\x1b[23;5~"},
      {"xterm", "8\x1b[M 862\x1b_Gi=31;OK\x1b\\\x1b]11;x\x07\x1bP6"},
  };
  for (const CutCase& c : cases) {
    const std::string whole = key_texts(decode_terminal_bytes(c.bytes, c.term));
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      TerminalKeyDecoder* decoder = new_key_decoder(c.term, true);
      ASSERT_NE(decoder, nullptr);
      std::vector<TerminalInput> inputs;
      feed_key_decoder(decoder, std::string_view(c.bytes).substr(0, cut), inputs);
      feed_key_decoder(decoder, std::string_view(c.bytes).substr(cut), inputs);
      take_pending_keys(decoder, true, inputs);
      free_key_decoder(decoder);
      EXPECT_EQ(key_texts(inputs), whole) << c.term << " cut after " << cut << " of "
                                          << ::testing::PrintToString(c.bytes);
    }
  }
  EXPECT_EQ(key_texts(decode_terminal_bytes("\x1b[[A\x1b[[E\x1b", "linux")), "0:59 0:63 #27");
}

TEST(TerminalKeys, SequencesSplitAcrossReadsWaitForTheirRest) {
  TerminalKeyDecoder* decoder = new_key_decoder("xterm", true);
  ASSERT_NE(decoder, nullptr);
  std::vector<TerminalInput> inputs;
  feed_key_decoder(decoder, "\x1b[2", inputs);
  EXPECT_TRUE(take_pending_keys(decoder, false, inputs));  // incomplete, still waiting
  EXPECT_TRUE(inputs.empty());
  feed_key_decoder(decoder, "4~\xe2\x96", inputs);
  EXPECT_EQ(key_texts(inputs), "0:134");
  feed_key_decoder(decoder, "\x91\x1b", inputs);
  EXPECT_EQ(key_texts(inputs), "0:134 #176");
  EXPECT_TRUE(take_pending_keys(decoder, false, inputs));  // the Esc may start a sequence
  EXPECT_FALSE(take_pending_keys(decoder, true, inputs));  // its wait is over: a lone Esc
  EXPECT_EQ(key_texts(inputs), "0:134 #176 #27");
  EXPECT_GT(key_decoder_wait_ms(decoder), 0);
  free_key_decoder(decoder);
}

TEST(TerminalKeys, RawInputTakesEachByteAsLatin1) {
  EXPECT_EQ(key_texts(decode_terminal_bytes("\xe9\xa3z", "xterm", false)), "#130 #156 z");
}


TEST(TerminalKeys, LocaleDecidesUtf8) {
  ScopedVariable lc_all("LC_ALL", nullptr), lc_ctype("LC_CTYPE", nullptr), lang("LANG", nullptr);
  struct LocaleCase {
    const char* lc_all;
    const char* lang;
    bool utf8;
  };
  for (LocaleCase c : {LocaleCase{"", "en_GB.UTF-8", true}, LocaleCase{"", "de_DE.utf8", true},
                       LocaleCase{"", "C", true}, LocaleCase{"", "", true},
                       LocaleCase{"fr_FR.ISO-8859-1", "en_GB.UTF-8", false},
                       LocaleCase{"", "en_US", false}}) {
    setenv("LC_ALL", c.lc_all, 1);
    setenv("LANG", c.lang, 1);
    EXPECT_EQ(locale_is_utf8(), c.utf8) << c.lc_all << " / " << c.lang;
  }
}

}  // namespace
