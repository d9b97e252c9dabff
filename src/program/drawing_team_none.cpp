// A build without threads (WebAssembly): the program's thread computes every batch itself.
#include "program/drawing_job.h"
#include "program/drawing_threads.h"

void set_drawing_threads(int) {}
int drawing_threads() { return 1; }
int processor_threads() { return 1; }
int team_workers() { return 0; }
int free_workers() { return 0; }
void join_team(DrawingJob&) {}
void leave_team() {}
void wake_team() {}
