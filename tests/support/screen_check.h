#pragma once
// Helpers of the whole-screen tests: running the program on scripted keys, reading
// pixels and text cells, and comparing pictures with an expected one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "screen/picture.h"
#include "shot/shot_run.h"

// Runs the program from start-up with the keys of a picture-tool key script.
ProgramRun run_keys(std::string_view script, std::int64_t max_polls = default_max_polls);

// The colour numbers of the text drawn at (row, column) in graphics mode: for each cell,
// the text colour when the cell holds the glyph of the character in that colour on 0,
// -1 when it does not. Lets a test say "row 4 shows '-> 14 ' in these colours".
::testing::AssertionResult shows_text(int row, int column, std::string_view text, int color);

// Compares the picture with the expected one; on a mismatch writes both as PNG files
// beside each other (NAME-expected.png, NAME-actual.png) in the test output folder.
::testing::AssertionResult same_picture(const Picture& actual, const Picture& expected,
                                        const std::string& name);
