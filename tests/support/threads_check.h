#pragma once
// Runs of the program drawn ahead by worker threads against the same runs drawn on the
// program's thread alone: the state at every key, at every observed poll and at the end,
// the screen, the end of the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "faces/memory/memory_face.h"
#include "screen/picture.h"
#include "screen/screen_model.h"
#include "shot/shot_run.h"

// The threads of the runs that the tests hold against the program's thread alone: 4, or
// VORELINT_CHECKED_THREADS (1 to 64), to run every script of the tests with another count.
int checked_threads();

struct ObservedRun {
  ProgramRun run;
  std::vector<std::string> states;  // at every key, every observed poll, and at the end
  Screen screen;
  Picture picture;
};

// The run from start-up on the keys, as the picture tool makes it, drawn with `threads`
// threads; with poll_every > 0 the state is noted at every poll_every-th poll from each key.
ObservedRun observed_run(const std::vector<ScriptedKey>& keys, std::int64_t max_polls,
                         int threads, std::int64_t poll_every = 0);

// A renderer (the program's render_figure, or reference::render_figure) run on its own from
// `state`, on a graphics screen with the scripted keys, drawn with `threads` threads; with
// poll_every > 0 the state is noted at every poll_every-th poll from each key.
using Renderer = Transfer (*)(ProgramState&);
ObservedRun observed_sweep(Renderer render, const ProgramState& state,
                           const std::vector<ScriptedKey>& keys, std::int64_t max_polls,
                           int threads, std::int64_t poll_every = 0);

// Whether the run with threads is the run without: the first difference, else success. A
// picture that differs is written beside the other (NAME-expected.png, NAME-actual.png).
::testing::AssertionResult same_run(const ObservedRun& ahead, const ObservedRun& alone,
                                    const std::string& name);

// The run on the program's thread alone, which it leaves on the screen, after the same
// run with checked_threads, expected to be the same.
ProgramRun run_alone_and_ahead(const std::vector<ScriptedKey>& keys, std::int64_t max_polls,
                               const std::string& name);
