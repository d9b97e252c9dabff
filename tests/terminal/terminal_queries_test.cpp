// The terminal's answers to the start-up questions, told apart from the keys typed
// meanwhile, whole or cut anywhere.
#include "faces/terminal/terminal_queries.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Flattens the answers into one line, so a single comparison covers these fields and a failure
// prints them together. Sizes are written width first. The colour registers and the terminal's
// name are not included, so the last test checks them directly.
std::string describe(const TerminalAnswers& a) {
  return std::string(a.answered ? "answered" : "silent") + (a.sixels ? " sixels" : "") +
         (a.kitty ? " kitty" : "") + " largest " + std::to_string(a.sixel_width) + "x" +
         std::to_string(a.sixel_height) + " window " + std::to_string(a.window_width) + "x" +
         std::to_string(a.window_height) + " cell " + std::to_string(a.cell_width) + "x" +
         std::to_string(a.cell_height);
}

// One stream of input: what the terminal sends, what must be understood from it, and the bytes
// that must come out as keys in their original order.
struct Case {
  const char* what;
  std::string bytes;
  std::string expected;  // the answers described
  std::string typed;
};

// Each stream contains a device attributes reply (ESC [ ? ... c), which ends the round. Attribute
// 4 in it stands for sixels: 63;1;2;4;... gives "sixels", 64;1;2;6;... does not. The t reports
// carry the height before the width, so 6;18;9 is a cell 9x18 and 4;432;720 a window 720x432.
const Case cases[] = {
    {"xterm -ti vt340", "\x1b[?63;1;2;4;6;9;15;16;22;28c",
     "answered sixels largest 0x0 window 0x0 cell 0x0", ""},
    {"xterm, its sixel limit", "\x1b[?2;0;1000;1000S\x1b[?63;1;2;4;6;9;15;16;22;28c",
     "answered sixels largest 1000x1000 window 0x0 cell 0x0", ""},
    {"xterm without sixels says it has no limit", "\x1b[?2;3S\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c",
     "answered largest 0x0 window 0x0 cell 0x0", ""},
    {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;18;9t\x1b[4;432;720t\x1b[?62;c",
     "answered kitty largest 0x0 window 720x432 cell 9x18", ""},
    {"mlterm", "\x1b[6;19;10t\x1b[4;456;800t\x1b[?63;1;2;3;4;6;7;15;18;22;29c",
     "answered sixels largest 0x0 window 800x456 cell 10x19", ""},
    {"kitty's refusal is no kitty", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c",
     "answered largest 0x0 window 0x0 cell 0x0", ""},
    {"another image's answer is no kitty", "\x1b_Gi=32;OK\x1b\\\x1b[?62;c",
     "answered largest 0x0 window 0x0 cell 0x0", ""},
    {"keys before, between and after the answers", "8\x1b[6;16;8t2\x1b[?1;2c6+",
     "answered largest 0x0 window 0x0 cell 8x16", "826+"},
    {"a cursor key and a lone Esc are typed", "\x1b[A\x1b\x1bOB\x1b[?1;2c",
     "answered largest 0x0 window 0x0 cell 0x0", "\x1b[A\x1b\x1bOB"},
    {"other reports are typed (the key decoder drops them)", "\x1b[12;3R\x1b[?1;2c",
     "answered largest 0x0 window 0x0 cell 0x0", "\x1b[12;3R"},
    // Forged or broken sizes are not believed: none is larger than the kernel's window
    // size holds, no cell larger than 512 pixels or empty.
    {"a forged window and cell", "\x1b_Gi=31;OK\x1b\\\x1b[6;999999;999999t\x1b[4;99999;99999t\x1b[?62;c",
     "answered kitty largest 0x0 window 0x0 cell 0x0", ""},
    {"cells of no pixels or of a window's", "\x1b[6;0;0t\x1b[4;0;800t\x1b[6;600;300t\x1b[?62;c",
     "answered largest 0x0 window 0x0 cell 0x0", ""},
    {"the largest real sizes", "\x1b[6;512;512t\x1b[4;65535;65535t\x1b[?2;0;65535;65535S\x1b[?63;4c",
     "answered sixels largest 65535x65535 window 65535x65535 cell 512x512", ""},
    {"a sixel limit past any window", "\x1b[?2;0;99999;1000S\x1b[?63;4c",
     "answered sixels largest 0x0 window 0x0 cell 0x0", ""},
};

TEST(TerminalQueries, AnswersAreReadAndKeysKeptInTheirOrder) {
  for (const Case& c : cases) {
    TerminalAnswers answers;
    std::string bytes = c.bytes, typed;
    EXPECT_TRUE(take_answers(bytes, answers, typed)) << c.what;
    EXPECT_EQ(describe(answers), c.expected) << c.what;
    EXPECT_EQ(typed, c.typed) << c.what;
    // Nothing may stay pending once the round is over: every byte was either part of an answer or
    // passed on as typed.
    EXPECT_EQ(bytes, "") << c.what;
  }
}

TEST(TerminalQueries, AnswersCutAnywhereGiveTheSame) {
  for (const Case& c : cases) {
    // Both ends are included: a cut at 0 is a first read that brought nothing, and a cut at the
    // full length a second read that was not needed.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      TerminalAnswers answers;
      std::string bytes = c.bytes.substr(0, cut), typed;
      bool over = take_answers(bytes, answers, typed);
      // The first part can already end the round. In "8...t2...c6+", a cut right after the c
      // yields "82" as typed, and the test itself adds the "6+" that would arrive later.
      if (over) {
        typed += c.bytes.substr(cut);  // read after the round: keys for the decoder
      } else {
        // The first call leaves an unfinished sequence in bytes, so the rest must be joined to it.
        // The same answers and typed go into the second call because both accumulate.
        bytes += c.bytes.substr(cut);
        over = take_answers(bytes, answers, typed);
      }
      EXPECT_TRUE(over) << c.what << " cut at " << cut;
      EXPECT_EQ(describe(answers), c.expected) << c.what << " cut at " << cut;
      EXPECT_EQ(typed, c.typed) << c.what << " cut at " << cut;
    }
  }
}

TEST(TerminalQueries, WithoutTheDeviceAttributesTheRoundGoesOn) {
  TerminalAnswers answers;
  // A complete cell size, a key, and a device attributes reply that stops before its final c.
  std::string bytes = "\x1b[6;16;8t4\x1b[?63;1", typed;
  EXPECT_FALSE(take_answers(bytes, answers, typed));
  EXPECT_EQ(bytes, "\x1b[?63;1");  // kept for the rest to come
  EXPECT_EQ(typed, "4");
  // An answer is stored as soon as it is complete, even though the round has not ended.
  EXPECT_EQ(answers.cell_width, 8);
  // Text that only looks like the start of an answer is typed once it is too long for one.
  std::string long_bytes = "\x1b[" + std::string(300, '1');
  typed.clear();
  // Giving up on an overlong sequence does not end the round; only the device attributes reply
  // does.
  EXPECT_FALSE(take_answers(long_bytes, answers, typed));
  EXPECT_EQ(typed, "\x1b[" + std::string(300, '1'));
}

// Terminals answer in the order they are asked, and nearly all answer ESC [ c. With that question
// last in both strings, its reply shows that no earlier answer is still to come, even from a
// terminal that ignored the others.
TEST(TerminalQueries, TheQuestionsEndWithTheDeviceAttributes) {
  // The i=31 sent here is the number the reply must repeat; the cases above reject a reply for
  // i=32.
  EXPECT_EQ(first_queries(), "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[16t\x1b[14t\x1b[5n\x1b[c");
  EXPECT_EQ(sixel_queries(), "\x1b[?2;4;0S\x1b[?1;1;0S\x1b[>0q\x1b[c");
}

TEST(TerminalQueries, TheColourRegistersAndTheTerminalsNameAreRead) {
  // xterm -ti vt340 and mlterm both answer 1024 registers, and xterm its name (XTVERSION); a
  // terminal that does not know the questions answers a failure or nothing.
  struct Answer {
    // Both streams end with the device attributes reply, so only the cut at the full length
    // finishes in the first call.
    std::string bytes;
    int registers;
    std::string version;
  } answers_of[] = {
      {"\x1b[?1;0;1024S\x1bP>|XTerm(379)\x1b\\\x1b[?63;4c", 1024, "XTerm(379)"},
      {"\x1b[?1;3S\x1b[?63;4c", 0, ""},
  };
  for (const Answer& a : answers_of) {
    for (std::size_t cut = 0; cut <= a.bytes.size(); ++cut) {
      TerminalAnswers answers;
      std::string bytes = a.bytes.substr(0, cut), typed;
      if (!take_answers(bytes, answers, typed)) {
        bytes += a.bytes.substr(cut);
        EXPECT_TRUE(take_answers(bytes, answers, typed)) << cut;
      }
      // A reply with status 0 carries the count, 1024; the failure ?1;3S has none and leaves 0.
      EXPECT_EQ(answers.sixel_registers, a.registers) << cut;
      EXPECT_EQ(answers.version, a.version) << cut;
      EXPECT_EQ(typed, "") << cut;
    }
  }
}

}  // namespace
