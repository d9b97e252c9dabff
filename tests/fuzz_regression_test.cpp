// The inputs of the key stream and key script fuzz targets as tests: every seed of
// fuzz/corpus and every input that once broke a rule (fuzz/regressions) is judged again
// exactly as the fuzz target judges it, with the harness the fuzz target runs. Also the harness itself: the bytes it turns
// into keys, and that it names each broken rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../fuzz/key_script_harness.h"
#include "../fuzz/key_stream_harness.h"
#include "../fuzz/picture_file_harness.h"
#include "support/fuzz_inputs.h"
#include "support/program_setup.h"

namespace {

using namespace fuzz_inputs;

TEST(FuzzRegression, KeyStreamInputsKeepTheStateRulesAtEveryKey) {
  const std::vector<Input> inputs = inputs_of("key_stream");
  // An empty list would let the loop below pass without judging anything, so a moved or missing
  // input folder has to stop the test here.
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << fuzz_dir;
  for (const Input& input : inputs) {
    key_stream::Verdict verdict = key_stream::run(bytes_of(input.bytes), input.bytes.size());
    EXPECT_EQ(verdict.failure, "") << input.name;
    // A run may end in other ways, such as keys used up, poll limit or QUIT, but an error stop
    // counts as a failure even when no state rule was broken.
    EXPECT_NE(verdict.reason, exit_reason::error_stop) << input.name;
  }
}

TEST(FuzzRegression, KeyScriptInputsGiveAPlacedErrorOrKeysThatWriteBack) {
  const std::vector<Input> inputs = inputs_of("key_script");
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << fuzz_dir;
  for (const Input& input : inputs) {
    // The script text goes in as it was read. An empty answer means the input kept the rules,
    // otherwise the answer is the fault itself and is printed beside the input's name.
    EXPECT_EQ(key_script::fault(input.bytes), "") << input.name;
  }
}

TEST(FuzzRegression, PictureFileInputsReadAlikeFromAFileAndAPipe) {
  const std::vector<Input> inputs = inputs_of("picture_file");
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << fuzz_dir;
  for (const Input& input : inputs) {
    EXPECT_EQ(picture_file::fault(picture_file::file_of(bytes_of(input.bytes), input.bytes.size())), "")
        << input.name;
  }
}

// ---- The harness of the picture files ----

// What the readers say of each seed and regression input: what a file of that name has
// to give.
TEST(PictureFileHarness, EachInputGivesItsKeysOrItsFault) {
  // Each row pairs the bare name of an input with a piece of what the reader must say of it. The
  // order of the rows is free, but a new input needs a row here and a removed one must lose its
  // row.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"png_with_keys", "keys: 2222226+426<after 300000>x"},
      {"png_with_keys_in_itxt", "keys: 886é"},
      {"png_keys_after_the_image", "keys: 2222226+426<after 300000>x"},
      {"png_without_keys_of_vorelint", "a PNG file without keys: vorelint made it once its key log was full"},
      {"png_signature_alone", "a PNG file cut short: it ends after its signature"},
      {"png_from_its_signature", "keys: 2222226+426<after 300000>x"},
      {"png_cut_in_its_keys", "its \"tEXt\" chunk is cut short"},
      {"png_keys_after_its_end", "a PNG file without keys (no text chunk"},
      {"gif_with_keys", "keys: 886"},
      {"gif_without_keys_of_vorelint", "a GIF file without keys: vorelint made it once its key log was full"},
      {"gif_header_alone", "a GIF file cut short: it ends before its trailer"},
      {"gif_cut_in_an_image", "a GIF file cut short in an image"},
      {"neither", "neither a PNG, GIF, SVG nor PDF file, nor a WebM or MP4 video"},
      {"svg_with_keys", "keys: 886<after 5000>x"},
      {"pdf_with_keys", "keys: 886(x)"},
      {"png_chunk_length_near_4_gb", "its \"abCd\" chunk says it has 4294967295 bytes, more than a chunk may"},
      {"png_chunk_type_of_zeros", "a chunk type \"\\x00\\x00\\x00\\x00\" that is not four letters"},
      {"png_first_chunk_not_its_header", "its first chunk is \"tIME\", not \"IHDR\""},
  };
  // Counts the inputs that found their row. Together with the check inside the loop it ties table
  // and folder both ways: an input without a row fails there, a row without an input fails at the
  // end.
  std::size_t judged = 0;
  for (const Input& input : inputs_of("picture_file")) {
    // Keeps what follows the last slash. In a name without one, rfind gives npos, and adding 1
    // wraps to 0, so the whole name is kept.
    const std::string name = input.name.substr(input.name.rfind('/') + 1);
    const auto wanted = std::find_if(expected.begin(), expected.end(), [&](const auto& e) { return e.first == name; });
    ASSERT_NE(wanted, expected.end()) << input.name << " has no expected answer here";
    const picture_file::Result result =
        picture_file::read_as_file(picture_file::file_of(bytes_of(input.bytes), input.bytes.size()));
    // The prefix keeps the two outcomes apart: an error that happens to quote a script cannot pass
    // for keys that were read.
    const std::string said = result.read ? "keys: " + result.keys : result.error;
    EXPECT_NE(said.find(wanted->second), std::string::npos) << input.name << ": " << said;
    ++judged;
  }
  EXPECT_EQ(judged, expected.size());
}

// ---- The harness of the key stream ----

std::vector<std::uint8_t> many_keys(int limit, char key, std::size_t count) {
  // One byte more than the keys asked for, because the first byte is then overwritten with the
  // poll limit and gives no key.
  std::vector<std::uint8_t> out(count + 1, static_cast<std::uint8_t>(key));
  out[0] = static_cast<std::uint8_t>(limit);
  return out;
}

TEST(KeyStreamHarness, TurnsBytesIntoKeysAsItsMarkersSay) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::int64_t max_polls;
    std::vector<ScriptedKey> keys;
  };
  // The poll limit is 256 plus 128 times the first byte: 0 gives 256, 1 gives 384, 200 gives
  // 25,856. After 0xFF come two bytes of polls, high byte first, then the key: 1, 2 gives 1 * 256
  // + 2 = 258. After 0x00 comes a scan code. A marker whose bytes run out gives no key, and the
  // keys before it stay.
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
    // For the case without bytes the pointer may be null and the size is 0, so decode has to look
    // at the size before it reads the first byte.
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
    std::size_t keys_pressed;
  };
  // The same three keys end differently under two limits, as 24,276 points fit in 25,856 polls but
  // not in 256. In the last case x comes after 99 polls, well inside the limit of 256, so the
  // prompt is reached and n answers it.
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
    // Counts the keys the program took, not those given: QUIT ends the run at its second key, and
    // the 2 behind it is left over.
    EXPECT_EQ(verdict.keys_pressed, c.keys_pressed) << c.what;
  }
}

TEST(KeyStreamHarness, NamesEachBrokenRule) {
  ProgramState valid = starting_state();
  valid.menu_row = 3;
  // The base state must break no rule, or the spoiled copies below could fail for a reason of its
  // own instead of the field they change.
  ASSERT_EQ(key_stream::broken_rule(valid), "");

  struct Case {
    const char* field;
    void (*spoil)(ProgramState&);
  };
  // Each row changes one field of a valid state. Where a number and its text describe the same
  // choice, as with random_colors and curve_colors_text, each side is changed alone, since the
  // rule broken is that the two agree.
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
    // A fresh copy for each case, so that one broken field does not carry over and hide whether
    // the next is noticed.
    ProgramState spoiled = valid;
    c.spoil(spoiled);
    // Looks for the field's name within the message, so the wording may change, but a complaint
    // about a different field does not count.
    EXPECT_NE(key_stream::broken_rule(spoiled).find(c.field), std::string::npos) << c.field;
  }
  // The opposite check, against rules that are too strict: RCH together with random_colors 0 is a
  // matching pair, though either alone was refused above, and row 19 and the text NO with a
  // trailing space are valid too.
  ProgramState other = valid;
  other.cycle_text = "NO ";
  other.curve_colors_text = "RCH";
  other.random_colors = 0;
  other.menu_row = 19;
  EXPECT_EQ(key_stream::broken_rule(other), "");
}

}  // namespace
