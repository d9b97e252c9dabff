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
    output_written(pace, made, 1000, true, false);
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
  output_written(pace, start + milliseconds(100), 5000, true, true);
  EXPECT_TRUE(frame_due(pace, start + milliseconds(100), false, true));  // whether or not the screen changed
  EXPECT_EQ(next_frame_time(pace, start + milliseconds(100), false), start + milliseconds(100));
  // Its rest made, nothing more waits: the spacing counts from the frame's start.
  frame_made(pace, start + milliseconds(100), milliseconds(2), 5000, false);
  output_written(pace, start + milliseconds(101), 5000, true, false);
  EXPECT_FALSE(frame_due(pace, start + milliseconds(101), false, true));
  EXPECT_TRUE(frame_due(pace, start + milliseconds(101), true, true));
}

TEST(TerminalPacing, FramesAreWhatTheTerminalReadsInAQuarterOfASecond) {
  TerminalPace pace;
  const PaceClock::time_point start{seconds(100)};
  EXPECT_EQ((start_pacing(pace, start), frame_budget(pace)), first_frame_budget);  // before the rate is known
  // Each case from the start: a frame of `bytes`, of which the terminal took `at_once`
  // before it made us wait, the rest in `took`.
  struct Case {
    std::size_t bytes, at_once;
    std::chrono::microseconds took;
    std::size_t budget;
  } cases[] = {
      {100'000, 0, milliseconds(2000), 12'500},          // read at 50 KB/s
      {3'000, 3'000, milliseconds(0), 32'768},           // taken at once, but no more than before
      {20'000, 20'000, milliseconds(0), 40'000},         // taken at once: twice that at least
      {4'000'000, 0, milliseconds(100), 10'000'000},     // read at 40 MB/s
      {1'000, 0, milliseconds(1000), 4'096},             // 1 KB/s: a tile or two still
      // 15 KB went at once into the kernel's buffer, the last 5 KB at 10 KB/s: the rate is
      // from when it made us wait.
      {20'000, 15'000, milliseconds(500), 4'096},
      // The rest taken a moment after the wait began tells nothing of the rate: no budget
      // of megabytes from 11 KB in half a millisecond.
      {11'000, 1'000, std::chrono::microseconds(500), 32'768},
  };
  for (const Case& c : cases) {
    start_pacing(pace, start);
    frame_made(pace, start, milliseconds(1), c.bytes, false);
    output_written(pace, start, c.at_once, c.at_once == c.bytes, c.at_once < c.bytes);
    if (c.at_once < c.bytes) output_written(pace, start + c.took, c.bytes, true, false);
    EXPECT_EQ(frame_budget(pace), c.budget) << c.bytes << " bytes, " << c.at_once << " at once";
  }
}

// Where the terminal answers status requests, every frame ends with one, and a frame
// waits while a quarter second's reading is on its way: the answers say how far it has
// read, whatever the buffers between took.
TEST(TerminalPacing, WithAnswersAFrameWaitsForTheTerminalToReadTheLast) {
  TerminalPace pace;
  const PaceClock::time_point start{seconds(100)};
  start_pacing(pace, start, true);
  EXPECT_TRUE(status_requests_used(pace));
  // 40 KB, all taken at once by the buffers between: nothing more goes out until the
  // terminal says it has read it.
  frame_made(pace, start, milliseconds(1), 40'000, false);
  output_written(pace, start, 40'000, true, false);
  EXPECT_TRUE(answers_awaited(pace));
  EXPECT_FALSE(frame_due(pace, start + milliseconds(100), true, true));
  EXPECT_EQ(next_frame_time(pace, start + milliseconds(100), true), start + seconds(10));
  // Read in 4 s: 10 KB/s, so 2.5 KB are on their way at most.
  status_answered(pace, start + seconds(4));
  EXPECT_FALSE(answers_awaited(pace));
  EXPECT_TRUE(frame_due(pace, start + seconds(4), true, true));
  EXPECT_EQ(frame_budget(pace), 2'500u);
  // 2 KB sent: 500 bytes of room, still a part of the picture at least.
  frame_made(pace, start + seconds(4), milliseconds(1), 2'000, false);
  output_written(pace, start + seconds(4), 2'000, true, false);
  EXPECT_EQ(frame_budget(pace), 1'024u);
  EXPECT_TRUE(frame_due(pace, start + seconds(5), true, true));
  frame_made(pace, start + seconds(5), milliseconds(1), 1'000, false);
  output_written(pace, start + seconds(5), 1'000, true, false);
  EXPECT_FALSE(frame_due(pace, start + seconds(5) + milliseconds(100), true, true));
  // The answer for the 2 KB: 1 KB on its way, room again.
  status_answered(pace, start + seconds(5) + milliseconds(200));
  EXPECT_TRUE(frame_due(pace, start + seconds(5) + milliseconds(200), true, true));
  status_answered(pace, start + seconds(5) + milliseconds(300));
  EXPECT_FALSE(answers_awaited(pace));
  // An answer that nobody asked for (a late one, another program's) changes nothing.
  status_answered(pace, start + seconds(5) + milliseconds(400));
  frame_made(pace, start + seconds(6), milliseconds(1), 3'000, false);
  output_written(pace, start + seconds(6), 3'000, true, false);
  EXPECT_FALSE(frame_due(pace, start + seconds(6) + milliseconds(100), true, true));
  // While the terminal is not read (too many keys wait), its answers cannot come in:
  // nothing waits for them.
  pace.answers_read = false;
  EXPECT_TRUE(frame_due(pace, start + seconds(6) + milliseconds(100), true, true));
  pace.answers_read = true;
  // After a stop the terminal's answers were flushed: none is waited for.
  TerminalPace resumed = pace;
  answers_forgotten(resumed);
  EXPECT_FALSE(answers_awaited(resumed));
  EXPECT_TRUE(frame_due(resumed, start + seconds(6) + milliseconds(100), true, true));
  // An answer that does not come in 10 s is not waited for any longer.
  EXPECT_TRUE(frame_due(pace, start + seconds(16), true, true));
}

}  // namespace
