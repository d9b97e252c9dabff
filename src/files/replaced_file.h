#pragma once
// What the programs write to a name a person gave. A regular file, also one that a
// symbolic link leads to, is written whole or not at all: the bytes go to a new file in
// its folder, unnamed where the system allows, which takes the file's name only once
// everything is written, so that a full disk or an error half-way never leaves a
// truncated file, and an existing one stays as it was (a link stays a link). Anything
// else that has the name, a device, a FIFO, standard output (/dev/stdout, /dev/fd/N), is
// written in place, as `cat >NAME` would: nothing is ever renamed over it. What a name
// leads to is file_destination's; NAME-2 numbering free_name's; the new files' names
// kept for the signal handlers temporaries'; what differs between systems file_platform's.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

struct ReplacedFile {
  std::string path;       // the name given; after finish_replacing, the name taken
  std::string target;     // the regular file it is to become (past any links)
  std::string temporary;  // the new file's name meanwhile; "" when it has none
  std::FILE* file = nullptr;
  bool in_place = false;  // written straight into what has the name
  bool as_new = false;    // never replaces a file: takes NAME-2.EXT and so on beside it
  int write_error = 0;    // errno of the first failed write
  std::int64_t bytes = 0;  // written so far
  int name_slot = -1;      // where remove_temporaries finds the temporary's name
};

// Opens what the bytes go to; false, with the cause in error, when that cannot be had:
// the name is a folder, or its folder takes no new file (the message then names it).
// as_new: the new file must never replace another: where a file (or a link) has the
// name, it takes NAME-2.EXT, NAME-3.EXT and so on.
bool begin_replacing(const std::string& path, ReplacedFile& out, std::string& error,
                     bool as_new = false);
// Writes bytes to it, keeping the cause of the first failure; false once one failed.
bool write_bytes_to(ReplacedFile& out, const void* bytes, std::size_t length);
// Writes out and closes; a new file then takes its name (out.path is the name taken).
// On failure the new file is removed and error says why.
bool finish_replacing(ReplacedFile& out, std::string& error);
// Removes the new file; the old one, if any, stays.
void abandon_replacing(ReplacedFile& out);

// Whether a file of this name can be written, checked before a long run.
bool can_replace(const std::string& path, std::string& error);