// When the terminal face sends a frame and how much of it: never before the last one is
// written, at most about 30 a second (less where making them takes long), the rest of a
// frame cut short at once, and frames as large as the terminal reads in a quarter of a
// second at the rate it has been reading.
#include "faces/terminal/terminal_pacing.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(TerminalPacing, AFrameWaitsForTheLastToBeWrittenAndForItsSpacing) {
  TerminalPace pace;
  const PaceClock::time_point start{seconds(100)};
  start_pacing(pace, start);
  EXPECT_TRUE(frame_due(pace, start, true, true));
  EXPECT_FALSE(frame_due(pace, start, false, true));  // nothing changed
  EXPECT_FALSE(frame_due(pace, start, true, false));  // the last one is still being written
  // Made in 2 ms: the next one 33 ms later; made in 10 ms: 50 ms later (a fifth of the time).
  for (auto [work, spacing] : {std::pair{milliseconds(2), milliseconds(33)}, {milliseconds(10), milliseconds(50)}}) {
    const PaceClock::time_point made = start + seconds(1);
    start_pacing(pace, start);
    frame_made(pace, made, work, 1000, false);
    output_written(pace, made, true, false);
    EXPECT_FALSE(frame_due(pace, made + spacing - milliseconds(1), true, true)) << spacing.count();
    EXPECT_TRUE(frame_due(pace, made + spacing, true, true)) << spacing.count();
    EXPECT_EQ(next_frame_time(pace, made, true), made + spacing);
  }
}

TEST(TerminalPacing, TheRestOfAFrameCutShortFollowsOnceItIsWritten) {
  TerminalPace pace;
  const PaceClock::time_point start{seconds(100)};
  start_pacing(pace, start);
  frame_made(pace, start, milliseconds(2), 5000, true);
  EXPECT_FALSE(frame_due(pace, start, false, false));
  output_written(pace, start + milliseconds(100), true, true);
  EXPECT_TRUE(frame_due(pace, start + milliseconds(100), false, true));  // whether or not the screen changed
  EXPECT_EQ(next_frame_time(pace, start + milliseconds(100), false), start + milliseconds(100));
  // Its rest made, nothing more waits: the spacing counts from the frame's start.
  frame_made(pace, start + milliseconds(100), milliseconds(2), 5000, false);
  output_written(pace, start + milliseconds(101), true, false);
  EXPECT_FALSE(frame_due(pace, start + milliseconds(101), false, true));
  EXPECT_TRUE(frame_due(pace, start + milliseconds(101), true, true));
}

TEST(TerminalPacing, FramesAreWhatTheTerminalReadsInAQuarterOfASecond) {
  TerminalPace pace;
  const PaceClock::time_point start{seconds(100)};
  start_pacing(pace, start);
  EXPECT_EQ(frame_budget(pace), 32768u);  // before the rate is known
  struct Step {
    std::size_t bytes;
    milliseconds took;
    bool waited;
    std::size_t budget;
  } steps[] = {
      {100'000, milliseconds(2000), true, 12'500},     // read at 50 KB/s
      {3'000, milliseconds(0), false, 12'500},          // taken at once, but no more than before
      {20'000, milliseconds(0), false, 40'000},         // taken at once: twice that at least
      {4'000'000, milliseconds(100), true, 10'000'000}, // read at 40 MB/s
      {1'000, milliseconds(1000), true, 4'096},         // 1 KB/s: a tile or two still
  };
  PaceClock::time_point now = start;
  for (const Step& step : steps) {
    frame_made(pace, now, milliseconds(1), step.bytes, false);
    output_written(pace, now + step.took / 2, false, step.waited);
    now += step.took;
    output_written(pace, now, true, false);
    EXPECT_EQ(frame_budget(pace), step.budget) << step.bytes << " bytes in " << step.took.count() << " ms";
    now += seconds(1);
  }
}

}  // namespace
