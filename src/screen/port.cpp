#include "screen/port.h"

namespace {
// No face at all: no key ever comes, so a wait ends the run.
void no_key() { throw ProgramExit{0, "no_face"}; }
void nothing_due() {}
int status_of(const ProgramExit& exit) { return exit.status; }
}  // namespace

Port port{no_key, nothing_due, false, status_of};

void set_port(const Port& face_port) { port = face_port; }
