#include "screen/current_face.h"

namespace {
// No face at all: no key ever comes, so a wait ends the run.
int no_key() { throw ProgramExit{0, "no_face"}; }
int nothing_due(int) { return 1 << 30; }
int status_of(const ProgramExit& exit) { return exit.status; }
}  // namespace

Face current_face{no_key, nothing_due, false, status_of};
