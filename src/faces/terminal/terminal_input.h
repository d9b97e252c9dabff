#pragma once
// What the terminal face reads: the bytes typed, decoded, and handed on as keys for the
// program or as the face's own commands.
#include <string_view>

#include "faces/terminal/terminal_state.h"

// Decodes the bytes; with force, also an incomplete sequence whose wait is over.
void decode(TerminalState& face, std::string_view bytes, bool force);
// Hands on what was decoded, as long as the key queue takes keys.
void deliver_inputs(TerminalState& face);
// Reads one buffer of what was typed, when the keys of the last one are all queued.
void read_keys(TerminalState& face, PaceClock::time_point now);
