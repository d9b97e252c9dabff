#pragma once
// The names of the new files that exist now, until they take their real names, so that a
// signal that ends the program leaves none of them behind.
#include <string>

// Keeps the name: where remove_temporaries finds it, or -1 when too many are kept at
// once (that one is then not removed on a signal).
int remember_temporary(const std::string& name);
// The file has its real name, or is gone: its slot is free again, and -1.
void forget_temporary(int& slot);

// On the signals that end a program (see ending_signals.h), the new files not yet named
// are removed before the program ends as the signal would. A limit on file sizes makes a
// write fail (EFBIG, reported) instead of ending the program.
void remove_temporaries_on_signals();
// What a signal handler calls for the same: removes every named new file. Safe there.
void remove_temporaries();
