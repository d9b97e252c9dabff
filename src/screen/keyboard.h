#pragma once
// The key queue that the faces fill (face.h) and the program reads (read_key, poll_key),
// the count of polls before the face is next called, and the keys typed at the start.
#include <cstdint>
#include <vector>

#include "screen/face.h"
#include "screen/short_text.h"

// The polls left before the next look at the face and the key queue: the face's answer,
// or 1 while a key waits in the queue. The poll after every point counts it down.
extern int polls_left;

// The look once polls_left has run out: the face called, a waiting key taken.
ShortText poll_face();

// Types these keys from the start of the run, before any a person types (which wait until
// the script is done), by the rules of a key script played (key_player.h). Called after
// the face has set itself.
void type_at_start(std::vector<ScriptedKey> keys, std::int64_t end_after = pressed_when_waiting);
// The polls of the run so far, one a point drawn, the one being taken included.
std::int64_t polls_so_far();

// The next run, after the face ended the last one to start again (start_again, face.h):
// the key queue empty, nothing counted or logged, and the keys it was given typed at the
// start, as type_at_start types them.
void begin_run_again();
