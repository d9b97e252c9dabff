#pragma once
// The program's own ends of a run (face.h holds the exit type): the end of QUIT
// (end_program, in services.h) and the error stop.
#include "screen/face.h"

// Stops the program with the error message: the message and the place on a new line of
// the screen, then "Hit any key to return to system", a key awaited when the keyboard is
// a person's, and the end with status 1.
[[noreturn]] void illegal_function_call(const char* place);
