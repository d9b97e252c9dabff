#pragma once
// A file written whole or not at all: the bytes go to a new file beside it, which takes
// the file's name only once everything is written, so that a full disk or an error
// half-way never leaves a truncated file, and an existing one stays as it was.
#include <cstdio>
#include <string>

struct ReplacedFile {
  std::string path;       // the name it gets at the end
  std::string temporary;  // where it is written meanwhile
  std::FILE* file = nullptr;
  int write_error = 0;    // errno of the first failed write, when the writer records one
};

// Opens the new file; false, with the cause in error, when the folder takes none.
bool begin_replacing(const std::string& path, ReplacedFile& out, std::string& error);
// Writes out, closes and renames; on failure removes the new file and says why.
bool finish_replacing(ReplacedFile& out, std::string& error);
// The same for a file that must never replace another: where a file has the name, the new
// one takes NAME-2.EXT, NAME-3.EXT and so on; out.path is then the name it took.
bool finish_as_new(ReplacedFile& out, std::string& error);
// Removes the new file; the old one, if any, stays.
void abandon_replacing(ReplacedFile& out);

// Whether a file of this name can be written, checked before a long run.
bool can_replace(const std::string& path, std::string& error);
