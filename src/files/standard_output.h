#pragma once
// What a program writes to standard output (the picture tool's --state, --help,
// --version): all of it written and standard output closed, or the failure said on
// standard error, naming the program and the cause (a full disk, a closed pipe, standard
// output closed), so that a failed write never passes for success. A program that writes
// nothing there never touches it, and then a closed standard output is no failure.
#include <string_view>

// Writes the text and closes standard output: 0, or 4 (an output that could not be
// written) after the message.
int write_standard_output(const char* program, std::string_view text);
// Called first: a standard output closed when the program started keeps its descriptor
// held (by the root folder, read-only), so that no file the program opens takes it and
// nothing meant for standard output goes into a file; a write there, or through
// /dev/stdout, then fails as on a closed one.
void hold_closed_standard_output();
