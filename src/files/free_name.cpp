/*
 * Gives a file a name without replacing another. Each try claims the name in one step and reports
 * EEXIST when it is taken, so there is no gap between a check and the claim.
 */
#include "files/free_name.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

std::string numbered(const std::string& path, int number) {
  const std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  // A dot in a folder's name starts no extension: a.b/pic becomes a.b/pic-2.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

int take_free_name(std::string& path, const std::function<int(const std::string&)>& take_name) {
  const std::string wanted = path;
  for (int number = 2;; ++number) {
    const int failure = take_name(path);
    if (failure != EEXIST || number > 9999) return failure;  // EEXIST stays the cause
    // Numbered from wanted, so pic-2.gif is followed by pic-3.gif, not pic-2-3.gif.
    path = numbered(wanted, number);
  }
}

int rename_if_free(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}
