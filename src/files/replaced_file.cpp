#include "files/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/quoted.h"

namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string cannot_write(const std::string& path, int error_number) {
  return "cannot write " + quoted(path, quoted_path_most) + ": " + std::strerror(error_number);
}

// The mode a new file of the name would get, or the one the existing file has.
mode_t mode_for(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool can_replace(const std::string& path, std::string& error) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode)) {
    error = cannot_write(path, EISDIR);
    return false;
  }
  if (access(folder_of(path).c_str(), W_OK | X_OK) != 0) {
    error = cannot_write(path, errno);
    return false;
  }
  return true;
}

bool begin_replacing(const std::string& path, ReplacedFile& out, std::string& error) {
  if (!can_replace(path, error)) return false;
  const std::size_t slash = path.rfind('/');
  const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  out = ReplacedFile{path, path.substr(0, name) + "." + path.substr(name) + ".XXXXXX"};  // hidden
  const int fd = mkstemp(out.temporary.data());
  if (fd < 0) {
    error = cannot_write(path, errno);
    return false;
  }
  fchmod(fd, mode_for(path));
  out.file = fdopen(fd, "wb");
  if (!out.file) {
    error = cannot_write(path, errno);
    close(fd);
    unlink(out.temporary.c_str());
    return false;
  }
  return true;
}

namespace {

// Flushes, syncs and closes the new file: 0, or the errno of the first failure.
int close_written(ReplacedFile& out) {
  int failure = out.write_error;
  if (std::fflush(out.file) != 0 && failure == 0) failure = errno;
  if (std::ferror(out.file) && failure == 0) failure = EIO;
  if (fsync(fileno(out.file)) != 0 && failure == 0 && errno != EINVAL) failure = errno;
  if (std::fclose(out.file) != 0 && failure == 0) failure = errno;
  out.file = nullptr;
  return failure;
}

bool failed(ReplacedFile& out, int failure, std::string& error) {
  unlink(out.temporary.c_str());
  error = cannot_write(out.path, failure);
  return false;
}

// NAME.EXT as NAME-number.EXT.
std::string numbered(const std::string& path, int number) {
  const std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

// Gives the new file the name unless a file has it: 0, EEXIST, or another errno. Where the
// filesystem cannot rename without replacing, a hard link does the same.
int take_new_name(const std::string& temporary, const std::string& path) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (link(temporary.c_str(), path.c_str()) != 0) return errno;
  unlink(temporary.c_str());
  return 0;
}

}  // namespace

bool finish_replacing(ReplacedFile& out, std::string& error) {
  int failure = close_written(out);
  if (failure == 0 && std::rename(out.temporary.c_str(), out.path.c_str()) != 0) failure = errno;
  return failure == 0 || failed(out, failure, error);
}

bool finish_as_new(ReplacedFile& out, std::string& error) {
  int failure = close_written(out);
  const std::string wanted = out.path;
  for (int number = 2; failure == 0; ++number) {
    failure = take_new_name(out.temporary, out.path);
    if (failure != EEXIST) break;
    if (number > 9999) break;  // EEXIST stays the cause
    out.path = numbered(wanted, number);
    failure = 0;
  }
  return failure == 0 || failed(out, failure, error);
}

void abandon_replacing(ReplacedFile& out) {
  if (out.file) std::fclose(out.file);
  out.file = nullptr;
  unlink(out.temporary.c_str());
}
