// vorelint on a web page: the program, started by the page's worker (web/worker.js).
#include "backends/web/web_backend.h"
#include "console/console.h"
#include "screen/port.h"
#include "screen/program_exit.h"
#include "screen/screen.h"

int main() {
  reset_screen();
  open_web_page();
  ProgramState state;
  try {
    run_program(state);
  } catch (const ProgramExit& exit) {
    return port.finish(exit);
  }
}
