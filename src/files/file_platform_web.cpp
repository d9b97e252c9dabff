#include "files/file_platform.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cerrno>

namespace {

// Emscripten keeps a file creation mask of its own, 0777 until set; node's is the process's.
EM_JS(int, process_umask, (), { return process.umask(); });
// Node writes at the position Emscripten keeps for the descriptor, which fails (ESPIPE)
// on what has none (a pipe, a FIFO, a terminal) unless it is told so.
EM_JS(void, write_without_position, (int fd), { FS.getStream(fd).seekable = false; });

}  // namespace

mode_t new_file_mode() { return 0666 & ~static_cast<mode_t>(process_umask()); }

void prepare_in_place(int fd) {
  struct stat status {};
  if (fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) write_without_position(fd);
}

// Every new file has a name here.
int open_unnamed_file(const std::string&) { return -1; }
int name_unnamed_file(ReplacedFile&, int) { return EINVAL; }
