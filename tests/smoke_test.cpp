/*
 * Checks that the keys 886 run until none are left.
 */
#include "support/screen_check.h"

TEST(Smoke, DefaultFigureRunsToTheEnd) {
  ProgramRun run = run_keys("886");
  EXPECT_EQ(run.exit.reason, ExitReason::keys_used_up);
}
