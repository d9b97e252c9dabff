#pragma once
// The end of a run whose drawing was stopped at the prompt: the panel back at Color
// border, the angle at 0, and the run over because the script had no key left.
#include <gtest/gtest.h>

#include "shot/shot_run.h"

inline ::testing::AssertionResult stopped_back_in_the_panel(const ProgramRun& run) {
  if (run.exit.reason != exit_reason::keys_used_up) {
    return ::testing::AssertionFailure() << "the run ended otherwise than by the keys used up";
  }
  if (run.state.menu_row != 3) {
    return ::testing::AssertionFailure() << "the selection is on row " << run.state.menu_row;
  }
  if (run.state.angle != 0) {
    return ::testing::AssertionFailure() << "the angle is " << run.state.angle;
  }
  return ::testing::AssertionSuccess();
}
