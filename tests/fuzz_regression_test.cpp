// The inputs of the key stream and key script fuzz targets as tests: every seed of
// fuzz/corpus and every input that once broke a rule (fuzz/regressions) is judged again
// exactly as the fuzz target judges it, with the harness the fuzz target runs. Also the harness itself: the bytes it turns
// into keys, and that it names each broken rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fuzz/key_script_harness.h"
#include "../fuzz/key_stream_harness.h"
#include "support/fuzz_inputs.h"
#include "support/program_setup.h"

namespace {

using namespace fuzz_inputs;

// Judges stored inputs with the two harnesses, then turns the harnesses on small cases made by
// hand. On the stream side, decode makes a poll limit and a list of keys out of raw bytes, run
// gives a Verdict on them, and broken_rule checks one program state. On the script side, fault
// judges the text of a script. These functions report by text, and an empty one means that nothing
// was found wrong. The later tests pin the byte markers, the way a run ends and the field named in
// a message.
TEST(FuzzRegression, KeyStreamInputsKeepTheStateRulesAtEveryKey) {
  const std::vector<Input> inputs = inputs_of("key_stream");
  // With no inputs the loop below would check nothing and the test would pass, so an empty list
  // has to fail here.
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << fuzz_dir;
  for (const Input& input : inputs) {
    key_stream::Verdict verdict = key_stream::run(bytes_of(input.bytes), input.bytes.size());
    EXPECT_EQ(verdict.failure, "") << input.name;
    // Reaching the poll limit or running out of keys is an accepted end for an input; an error
    // stop is not, even when failure is empty.
    EXPECT_NE(verdict.reason, exit_reason::error_stop) << input.name;
  }
}

TEST(FuzzRegression, KeyScriptInputsGiveAPlacedErrorOrKeysThatWriteBack) {
  const std::vector<Input> inputs = inputs_of("key_script");
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << fuzz_dir;
  for (const Input& input : inputs) {
    EXPECT_EQ(key_script::fault(input.bytes), "") << input.name;
  }
}

// ---- The harness of the key stream ----

std::vector<std::uint8_t> many_keys(int limit, char key, std::size_t count) {
  // One byte more than count, because the first is overwritten with the limit: many_keys(255, 'x',
  // 40) gives 41 bytes, 255 and then forty x.
  std::vector<std::uint8_t> out(count + 1, static_cast<std::uint8_t>(key));
  out[0] = static_cast<std::uint8_t>(limit);
  return out;
}

TEST(KeyStreamHarness, TurnsBytesIntoKeysAsItsMarkersSay) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    // The expected limits are 256 plus 128 times the first byte: 0 gives 256, 1 gives 384, 200
    // gives 25,856 and 255 gives 32,896. No bytes at all count as a first byte of 0.
    std::int64_t max_polls;
    // 0xFF takes two bytes as a poll count, high byte first, for the key that follows: 1, 2 gives
    // 1 * 256 + 2 = 258. 0x00 takes one byte as a scan code. A marker that lacks its bytes at the
    // end adds no key, and the keys before it stay.
    std::vector<ScriptedKey> keys;
  };
  const Case cases[] = {
      {"nothing", {}, 256, {}},
      {"the poll limit from the first byte", bytes({200, '8', '8', '6'}), 25856,
       {{{'8', 0}}, {{'8', 0}}, {{'6', 0}}}},
      {"a key during drawing", bytes({0, 0xFF, 1, 2, 'x', 'N'}), 256,
       {{{'x', 0}, 258}, {{'N', 0}}}},
      {"a key without a character", bytes({1, 0x00, 72, 13}), 384, {{{0, 72}}, {{13, 0}}}},
      {"markers cut short at the end", bytes({0, 'a', 0xFF, 1}), 256, {{{'a', 0}}}},
      {"a scan code cut short at the end", bytes({0, 'a', 0x00}), 256, {{{'a', 0}}}},
      // 1,000,000 / 32,897 gives 30 shares of the polls: the keys and the start before them.
      {"keys cut to the poll budget", many_keys(255, 'x', 40), 32896,
       std::vector<ScriptedKey>(29, ScriptedKey{{'x', 0}})},
  };
  for (const Case& c : cases) {
    key_stream::Script script = key_stream::decode(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(script.max_polls, c.max_polls) << c.what;
    EXPECT_TRUE(key_script::same_keys(script.keys, c.keys)) << c.what;
  }
}

TEST(KeyStreamHarness, RunsEndAsThePollLimitAndTheKeysSay) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    ExitReason reason;
    // Keys the run took, which can be fewer than the bytes hold: QUIT ends the program at the
    // second of its three keys.
    std::size_t keys_pressed;
  };
  // The first two cases press the same keys and differ in the first byte alone, so the poll limit
  // decides between a finished figure and a run cut off.
  const Case cases[] = {
      // The starting figure has 24,276 points: within 25,856 polls it ends by itself.
      {"figure drawn to its end", bytes({200, '8', '8', '6'}), exit_reason::keys_used_up, 3},
      {"figure beyond 256 polls", bytes({0, '8', '8', '6'}), exit_reason::poll_limit, 3},
      {"QUIT", bytes({0, '8', '6', '2'}), exit_reason::end_program, 2},
      {"stopped at the prompt", bytes({0, '8', '8', '6', 0xFF, 0, 99, 'x', 'n'}),
       exit_reason::keys_used_up, 5},
  };
  for (const Case& c : cases) {
    key_stream::Verdict verdict = key_stream::run(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(verdict.failure, "") << c.what;
    EXPECT_EQ(verdict.reason, c.reason) << c.what;
    EXPECT_EQ(verdict.keys_pressed, c.keys_pressed) << c.what;
  }
}

TEST(KeyStreamHarness, NamesEachBrokenRule) {
  ProgramState valid = starting_state();
  valid.menu_row = 3;
  // The base state has to pass first, or a spoiled copy could be refused for a fault that its case
  // did not bring in.
  ASSERT_EQ(key_stream::broken_rule(valid), "");

  struct Case {
    const char* field;
    void (*spoil)(ProgramState&);
  };
  // Rows 1, 4 and 21 are refused, while 3 and 19 pass in this test. random_colors goes with
  // curve_colors_text, and endless_cycle with cycle_text: changing one half of a pair breaks the
  // rule, and the message names the number field even when the text was the half that changed.
  const Case cases[] = {
      {"menu_row", [](ProgramState& s) { s.menu_row = 4; }},
      {"menu_row", [](ProgramState& s) { s.menu_row = 21; }},
      {"menu_row", [](ProgramState& s) { s.menu_row = 1; }},
      {"internal_color", [](ProgramState& s) { s.internal_color = 16; }},
      {"internal_color", [](ProgramState& s) { s.internal_color = 7.5f; }},
      {"border_color", [](ProgramState& s) { s.border_color = -1; }},
      {"angle_step", [](ProgramState& s) { s.angle_step = 0.0009f; }},
      {"angle_step", [](ProgramState& s) { s.angle_step = 1.001f; }},
      {"focus_distance", [](ProgramState& s) { s.focus_distance = 505; }},
      {"focus_distance", [](ProgramState& s) { s.focus_distance = -5; }},
      {"angle_revolution", [](ProgramState& s) { s.angle_revolution = -0.19625f; }},
      {"random_colors", [](ProgramState& s) { s.random_colors = 0; }},
      {"random_colors", [](ProgramState& s) { s.curve_colors_text = "RCH"; }},
      {"endless_cycle", [](ProgramState& s) { s.endless_cycle = 1; }},
      {"endless_cycle", [](ProgramState& s) { s.cycle_text = "YES"; }},
      {"go_requested", [](ProgramState& s) { s.go_requested = 1; }},
  };
  for (const Case& c : cases) {
    ProgramState spoiled = valid;
    c.spoil(spoiled);
    EXPECT_NE(key_stream::broken_rule(spoiled).find(c.field), std::string::npos) << c.field;
  }
  // Both halves of the colour pair change here, 0 together with "RCH", so the state is valid
  // although either change alone is refused above.
  ProgramState other = valid;
  other.cycle_text = "NO ";
  other.curve_colors_text = "RCH";
  other.random_colors = 0;
  other.menu_row = 19;
  EXPECT_EQ(key_stream::broken_rule(other), "");
}

}  // namespace
