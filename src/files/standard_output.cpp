#include "files/standard_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Emscripten's own standard output is node's console, which says nothing of a failure:
// the bytes go to descriptor 1 through node's fs instead, and a failure's cause comes back
// into `why` (room bytes).
// Node gives a standard descriptor that it finds closed /dev/null, opened for reading and
// writing, where a shell's >/dev/null is for writing only: that one is taken for closed.
EM_JS(int, write_descriptor_1, (const char* text, int size, char* why, int room), {
  const fs = require('fs');
  try {
    const flags = /flags:[^0-7]*([0-7]+)/.exec(fs.readFileSync('/proc/self/fdinfo/1', 'latin1'));
    if (fs.readlinkSync('/proc/self/fd/1') === '/dev/null' && flags && (parseInt(flags[1], 8) & 3) === 2) {
      stringToUTF8('Bad file descriptor', why, room);
      return 0;
    }
  } catch (error) {
    // No /proc here: the descriptor is written as it is.
  }
  const bytes = HEAPU8.subarray(text, text + size);
  let at = 0;
  while (at < bytes.length) {
    try {
      at += fs.writeSync(1, bytes, at, bytes.length - at);
    } catch (error) {
      if (error.code === 'EAGAIN') continue;  // a pipe node made non-blocking
      const causes = { EBADF: 'Bad file descriptor', ENOSPC: 'No space left on device',
                       EPIPE: 'Broken pipe', EIO: 'Input/output error' };
      stringToUTF8(causes[error.code] || String(error.message), why, room);
      return 0;
    }
  }
  return 1;
});
#endif

namespace {

bool closed_at_start = false;

int cannot_write(const char* program, const std::string& cause) {
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program, cause.c_str());
  return 4;
}

}  // namespace

void hold_closed_standard_output() {
#ifndef __EMSCRIPTEN__
  if (fcntl(STDOUT_FILENO, F_GETFD) != -1 || errno != EBADF) return;
  closed_at_start = true;
  // The root folder, read-only: a write on the descriptor fails (EBADF), and /dev/stdout
  // or /dev/fd/1 opened for writing fails (EISDIR), where /dev/null would take every byte
  // and pass for success.
  const int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && fd != STDOUT_FILENO) {
    dup2(fd, STDOUT_FILENO);
    close(fd);
  }
#endif
}

int write_standard_output(const char* program, std::string_view text) {
  if (closed_at_start) return cannot_write(program, std::strerror(EBADF));
#ifdef __EMSCRIPTEN__
  char why[128] = {};
  if (!write_descriptor_1(text.data(), static_cast<int>(text.size()), why, sizeof why)) {
    return cannot_write(program, why);
  }
  return 0;
#else
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
                       std::fflush(stdout) == 0 && !std::ferror(stdout);
  const int cause = errno;
  if (std::fclose(stdout) == 0 && written) return 0;
  return cannot_write(program, std::strerror(written ? errno : cause != 0 ? cause : EIO));
#endif
}
