/*
 * Flushes before closing, so that a failure at either step yields 1 and a message.
 */
#include "files/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

int close_standard_output(const char* program) {
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  // Taken now, since fclose may change errno.
  const int cause = errno;
  if (std::fclose(stdout) == 0 && written) return 0;
  std::fprintf(stderr, "%s: cannot write standard output: %s\n", program,
               std::strerror(written ? errno : cause));
  return 1;
}
