// The terminal decoder's fuzz inputs as tests: every seed and every input that once broke
// a rule is judged again exactly as the fuzz target judges it, with its harness.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../fuzz/terminal_keys_harness.h"
#include "support/fuzz_inputs.h"

namespace {

using namespace fuzz_inputs;

// Each input runs in a child process: a decoder that crashes fails this test only.
TEST(FuzzRegression, TerminalInputsDecodeAlikeWholeOrReadInTwo) {
  const std::vector<Input> inputs = inputs_of("terminal_keys");
  ASSERT_FALSE(inputs.empty()) << "no inputs in " << fuzz_dir;
  for (const Input& input : inputs) {
    const terminal_keys::Input decoded =
        terminal_keys::decode(bytes_of(input.bytes), input.bytes.size());
    EXPECT_EXIT(
        {
          std::string fault = terminal_keys::decode_fault(decoded);
          if (!fault.empty()) {
            std::fprintf(stderr, "%s\n", fault.c_str());
            std::exit(1);
          }
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "")
        << input.name << " (TERM=" << decoded.term << ")";
  }
}

}  // namespace
