#pragma once
// A picture, recording or link a person hands the running program to go on from: its keys
// read, and the run ended to start again from them as vorelint --keys-from starts
// (start_again in face.h; a pause ends). A file without keys, another program's picture,
// or bad keys change nothing: the note says why.
#include <string>

#include "faces/common/face_loop.h"

struct Continuation {
  bool ready = false;  // the keys are good: go_on_from starts again from them
  std::string keys;
  std::string note;  // what the face says: what it goes on from, or why it does not
};

// From the file dropped at `path`, and from a file's bytes, named by `name` in the note;
// from a script, which the note calls `what` ("the link").
Continuation continuation_from_file(const std::string& path);
Continuation continuation_from_bytes(const std::string& bytes, const std::string& name);
Continuation continuation_from_script(const std::string& script, const std::string& what);
// From a link to the page with its keys (…index.html#keys=SCRIPT, URL-encoded).
Continuation continuation_from_link(const std::string& link);

// Ends the run, to start again from the keys (only where ready).
[[noreturn]] void go_on_from(FaceLoop& loop, const Continuation& continuation);
