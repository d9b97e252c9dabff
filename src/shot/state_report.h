#pragma once
#include <cstdint>
#include <string>

#include "program/program_state.h"

// One line a field, in the record's order, then random_seed: "name value", numbers as
// printf %.9g, texts in double quotes (bytes outside printable ASCII, '"' and '\' as \xHH).
std::string state_report(const ProgramState& state, std::uint32_t random_seed);
