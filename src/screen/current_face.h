#pragma once
// The face in use, as the core calls it (face.h is the face's side). The program that
// starts (vorelint, the picture tool, a test) opens a face, which sets itself (set_face);
// the screen services call it and never name one.
#include "screen/face.h"

// Until a face sets another, a keyboard that gives no key: a wait ends the run.
extern Face current_face;
