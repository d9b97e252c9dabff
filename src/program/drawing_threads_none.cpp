// A build without threads (WebAssembly): every sweep is drawn on the program's thread.
#include "program/drawing_threads.h"

void set_drawing_threads(int) {}

int drawing_threads() { return 1; }

int processor_threads() { return 1; }

bool may_draw_ahead(const ProgramState&, bool) { return false; }

bool draw_ahead(ProgramState&, bool) { return false; }
