#include "screen/program_exit.h"

#include <cstdio>
#include <string>

#include "screen/current_face.h"
#include "screen/screen.h"
#include "screen/services.h"

[[noreturn]] void illegal_function_call(const char* place) {
  std::fprintf(stderr, "vorelint: Illegal function call in %s\n", place);
  // The message goes on the screen as well, on a line of its own, as the original run-time
  // printed it; the text colour and cursor are valid, since the faulty value was refused.
  if (screen.cursor_column != 1) print_text_line("");
  print_text_line(std::string("Illegal function call in ") + place);
  print_text_line("Hit any key to return to system");
  if (current_face.person_at_keyboard) read_key();
  throw ProgramExit{1, exit_reason::error_stop};
}

void end_program() { throw ProgramExit{0, exit_reason::end_program}; }
