/*
 * Drives the program with scripted keys and checks what it leaves on the screen or in a picture. A
 * script is parsed and run twice, with threads drawing ahead and with a single one, and the two
 * runs must agree before the second is handed to the test. The text check reads the current screen
 * pixel by pixel, so it judges whatever was drawn last. The picture check works on two pictures
 * given to it and touches the disk when they differ.
 */
#include "support/screen_check.h"

#include <filesystem>

#include "screen/font.h"
#include "screen/screen.h"
#include "screen/key_script.h"
#include "files/png_file.h"
#include "support/threads_check.h"

// A script that does not parse is reported without ending the test: the keys parsed so far are
// still run.
ProgramRun run_keys(std::string_view script, std::int64_t max_polls) {
  KeyScript keys = parse_key_script(script);
  EXPECT_EQ(keys.error, "") << "script: " << script;
  // Every script of the tests is also drawn ahead with threads, and must come out the same.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Counts the calls over the whole process, so that several runs within one test get different
  // names.
  static int runs = 0;
  const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() +
                                      "-ahead-" + std::to_string(++runs)
                                : "ahead-" + std::to_string(++runs);
  const ObservedRun ahead = observed_run(keys.keys, max_polls, checked_threads());
  const ObservedRun alone = observed_run(keys.keys, max_polls, 1);
  EXPECT_TRUE(same_run(ahead, alone, name)) << "script: " << script;
  return alone.run;
}

::testing::AssertionResult shows_text(int row, int column, std::string_view text, int color) {
  // Rows and columns count from 1, pixels from 0: the second character of a text at column 3
  // starts at x = 3 * cell_width.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char* rows = glyph_rows(static_cast<unsigned char>(text[i]));
    int left = (column - 1 + static_cast<int>(i)) * cell_width;
    int top = (row - 1) * cell_height;
    for (int y = 0; y < cell_height; ++y) {
      for (int x = 0; x < cell_width; ++x) {
        // The highest bit of a glyph row is its leftmost pixel; pixels outside the glyph must be
        // 0, so leftovers of earlier text fail too.
        int expected = (rows[y] & (0x80 >> x)) ? color : 0;
        int actual = pixel_at(left + x, top + y);
        if (actual != expected) {
          return ::testing::AssertionFailure()
                 << "row " << row << " column " << (column + static_cast<int>(i)) << " ('"
                 << text[i] << "'): pixel (" << left + x << ", " << top + y << ") is "
                 << actual << ", expected " << expected;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult same_picture(const Picture& actual, const Picture& expected,
                                        const std::string& name) {
  if (actual.width == expected.width && actual.height == expected.height &&
      actual.colors == expected.colors) {
    return ::testing::AssertionSuccess();
  }
  std::filesystem::create_directories(VORELINT_TEST_OUTPUT);
  std::string base = std::string(VORELINT_TEST_OUTPUT) + "/" + name;
  std::string error;
  write_png(base + "-expected.png", expected, error);
  write_png(base + "-actual.png", actual, error);
  auto failure = ::testing::AssertionFailure();
  failure << name << ": pictures differ (" << actual.width << "x" << actual.height << " vs "
          << expected.width << "x" << expected.height << ")";
  // With unequal sizes the same index would mean different places, so pixels are compared at equal
  // sizes alone. At width 640, index 650 is (10, 1).
  if (actual.width == expected.width && actual.height == expected.height) {
    int differing = 0;
    for (std::size_t i = 0; i < actual.colors.size(); ++i) {
      if (actual.colors[i] != expected.colors[i]) {
        if (differing++ == 0) {
          failure << "; first at (" << i % actual.width << ", " << i / actual.width << "): "
                  << int(actual.colors[i]) << " instead of " << int(expected.colors[i]);
        }
      }
    }
    failure << "; " << differing << " pixels differ";
  }
  return failure << "; see " << base << "-actual.png";
}
