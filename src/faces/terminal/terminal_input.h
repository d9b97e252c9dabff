#pragma once
// What the terminal face reads: the bytes typed, decoded, and handed on as keys for the
// program or as the face's own commands.
#include <string_view>

#include "faces/terminal/terminal_state.h"

// Decodes the bytes; with force, also an incomplete sequence whose wait is over.
void decode(TerminalState& face, std::string_view bytes, bool force);
// Hands on what was decoded, as long as the key queue takes keys.
void deliver_inputs(TerminalState& face);
// Keys decoded and not yet taken by the key queue are held up to this many; then the
// terminal is not read until they are, and what is typed waits in the terminal's own
// buffer. (Below that it is read, so that the answers to status requests still come.)
constexpr std::size_t most_held_inputs = 256;
bool reading_terminal(const TerminalState& face);
// Reads one buffer of what was typed, when fewer than most_held_inputs keys wait.
void read_keys(TerminalState& face, PaceClock::time_point now);
