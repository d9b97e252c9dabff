#pragma once
// Runs the whole program from start-up on the in-memory screen with a scripted keyboard.
#include <cstdint>
#include <vector>

#include "program/program_state.h"
#include "faces/memory/memory_face.h"
#include "screen/program_exit.h"
#include "shot/shot_options.h"


struct ProgramRun {
  ProgramExit exit;
  ProgramState state;
  std::uint32_t random_seed;
};

// Starts the program as a new process would find it: a blank text screen, every field 0,
// the random source at its start. The screen stays as the run left it.
// A script that ends with <after N> of its own (end_after) ends the run at poll N + 1
// after its last key.
ProgramRun run_scripted(std::vector<ScriptedKey> keys, std::int64_t max_polls = default_max_polls,
                        std::int64_t end_after = pressed_when_waiting);

// The picture tool: vorelint-shot with its command line (shot_options.h).
int picture_tool(int argc, char** argv);
