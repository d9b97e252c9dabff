#include "files/file_destination.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// A link in /proc: standard output's /dev/stdout and /dev/fd/N lead to a process's
// descriptors, whose links name what the descriptor has open (a pipe, a terminal, a file
// that may be gone): that is written through the name, never looked up by it.
bool link_of_proc(const std::string& link) {
  char folder[PATH_MAX];
  if (!realpath(folder_of(link).c_str(), folder)) return false;
  return std::strncmp(folder, "/proc/", 6) == 0;
}

}  // namespace

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string in_folder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

Destination destination(const std::string& path) {
  using Kind = DestinationKind;
  std::string name = path;
  for (int links = 0; links < 40; ++links) {
    struct stat status {};
    if (lstat(name.c_str(), &status) != 0) {
      const int cause = errno;
      // A descriptor that is not open: opening it says so.
      if (link_of_proc(name)) return {Kind::in_place, path, 0};
      // A name still free: a new file; a missing folder shows when the file is made.
      return {Kind::regular, name, cause == ENOENT ? 0 : cause};
    }
    if (S_ISREG(status.st_mode)) return {Kind::regular, name, 0};
    if (S_ISDIR(status.st_mode)) return {Kind::regular, name, EISDIR};
    if (!S_ISLNK(status.st_mode) || link_of_proc(name)) return {Kind::in_place, path, 0};
    char target[PATH_MAX];
    const ssize_t length = readlink(name.c_str(), target, sizeof target);
    if (length < 0 || length == static_cast<ssize_t>(sizeof target)) {
      return {Kind::regular, name, length < 0 ? errno : ENAMETOOLONG};
    }
    const std::string next(target, static_cast<std::size_t>(length));
    name = next[0] == '/' ? next : in_folder(folder_of(name), next);
  }
  return {Kind::regular, name, ELOOP};
}

bool same_file_named(const std::string& one, const std::string& other) {
  if (one == other) return true;
  struct stat first {}, second {};
  const bool first_exists = stat(one.c_str(), &first) == 0;
  const bool second_exists = stat(other.c_str(), &second) == 0;
  if (first_exists || second_exists) {
    return first_exists && second_exists && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  }
  // Neither is there yet: the same name in the same folder, past the links.
  auto place = [](const std::string& path) {
    const std::string file = destination(path).file;
    char folder[PATH_MAX];
    const std::string name = file.substr(file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1);
    return realpath(folder_of(file).c_str(), folder) ? std::string(folder) + "/" + name : file;
  };
  return place(one) == place(other);
}
