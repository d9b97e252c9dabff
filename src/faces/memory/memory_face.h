#pragma once
// The scripted keyboard of the picture tool and the tests. A key with a poll count is
// pressed during drawing: it is taken by poll number count + 1 after the previous key was
// taken, or at once by a read. A key without one is pressed only when the program waits.
#include <cstdint>
#include <vector>

#include "screen/face.h"

// How a run on the scripted keyboard ends when the program does not end it.
namespace exit_reason {
constexpr ExitReason keys_used_up = "keys_used_up";  // a wait for a key after the last key
constexpr ExitReason poll_limit = "poll_limit";      // more polls without a key than allowed
constexpr ExitReason script_end = "script_end";      // the polls a script ends with passed
}  // namespace exit_reason

// Makes the scripted keyboard the face in use, with an empty key queue. A wait for a key after
// the last key ends the run (keys_used_up); more than max_polls polls without a key too
// (poll_limit). A script that ends with polls of its own (end_after, not
// pressed_when_waiting) ends the run at poll end_after + 1 after its last key
// (script_end). Nobody is at this keyboard: an error stop waits for no key.
void start_memory_face(std::vector<ScriptedKey> script, std::int64_t max_polls,
                          std::int64_t end_after = pressed_when_waiting);

// Frame addresses of every wait for a key, in order: the stack depth at each wait.
const std::vector<std::uintptr_t>& memory_wait_depths();

// Called as each scripted key is pressed, just before the program takes it, so that a
// checker can look at the program's state at every key; nullptr for none. Stays set
// across start_memory_face.
using KeyObserver = void (*)();
void observe_pressed_keys(KeyObserver observer);
// During that call: whether the program was waiting for the key (else it polled for it).
bool key_was_awaited();

// Called at every `every`-th poll counted from the last key (polls every, 2 * every and so
// on), after that poll's point was drawn; nullptr for none. Stays set across
// start_memory_face.
using PollObserver = void (*)();
void observe_polls(std::int64_t every, PollObserver observer);

// Called at the polls it chooses, numbered over the whole run (the first poll is 1, and
// the count goes on across keys), after that poll's point was drawn: first at poll
// `first`, then at each poll it returns, which is later than the one it was called at
// (0: no more); nullptr for none. Stays set across start_memory_face.
using PollSchedule = std::int64_t (*)(std::int64_t poll);
void schedule_polls(std::int64_t first, PollSchedule observer);
// The polls of the run so far, numbered as above.
std::int64_t memory_polls();
