#pragma once
// The names of the new files that exist now, until they take their real names, so that a
// signal that ends the program leaves none of them behind.
#include <string>

// Keeps the name: where remove_temporaries finds it, or -1 when too many are kept at
// once (that one is then not removed on a signal).
int remember_temporary(const std::string& name);
// The file has its real name, or is gone: its slot is free again, and -1.
void forget_temporary(int& slot);

// Around the making of a named new file and the keeping of its name (remember_temporary):
// an ending signal that comes in between, in any thread, is held until the name is kept,
// and then ends the program as it would have, the file removed with the others. So no
// signal at any moment leaves one behind. The two calls pair up; they may nest and run
// in several threads at once.
void hold_ending_signals();
void release_ending_signals();

// On the signals that end a program (see ending_signals.h), the new files not yet named
// are removed before the program ends as the signal would. A limit on file sizes makes a
// write fail (EFBIG, reported) instead of ending the program.
void remove_temporaries_on_signals();
// What a signal handler calls for the same: removes every named new file. Safe there.
void remove_temporaries();
