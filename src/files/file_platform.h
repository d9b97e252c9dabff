#pragma once
// What differs between the systems a file is written on: Linux (file_platform_linux.cpp),
// where a new file can be made without a name and named through /proc/self/fd at the
// end, and Emscripten's filesystem under node (file_platform_web.cpp), where it cannot.
#include <sys/types.h>

#include <string>

struct ReplacedFile;

// The mode a new file gets: 0666 less the file creation mask.
mode_t new_file_mode();
// Readies a descriptor opened to be written in place (a device, a FIFO, a pipe).
void prepare_in_place(int fd);
// A file of the folder without a name, which can be given one at the end; -1 where the
// filesystem or the system has none.
int open_unnamed_file(const std::string& folder);
// Gives out's unnamed file (open as fd) its name: a new one straight away (out.path the
// name taken); one that replaces a file first a name of its own beside it, then the
// file's by a rename, which replaces at once. 0, or the errno.
int name_unnamed_file(ReplacedFile& out, int fd);
