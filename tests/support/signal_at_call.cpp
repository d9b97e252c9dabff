// Preloaded (LD_PRELOAD) into a program under test: the C library's calls that make, name,
// change and remove files, except that right after the Nth of them that concerns the
// folder VORELINT_SIGNAL_FOLDER (N = VORELINT_SIGNAL_AT), SIGTERM is raised in the
// calling thread. A test that runs the program for N = 1, 2, 3... sends the signal at
// every such moment of a write, the one just after a new file is made among them.
// The calls on a descriptor (fchmod, fsync) count once a file of the folder was made.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> calls{0};
std::atomic<bool> made_in_folder{false};

long signal_at() {
  static const long at = [] {
    const char* given = std::getenv("VORELINT_SIGNAL_AT");
    return given ? std::atol(given) : 0;
  }();
  return at;
}

bool in_folder(const char* path) {
  static const char* folder = std::getenv("VORELINT_SIGNAL_FOLDER");
  if (!folder || !path) return false;
  const std::size_t length = std::strlen(folder);
  return std::strncmp(path, folder, length) == 0 && (path[length] == '/' || path[length] == '\0');
}

// After a call: the signal, where this call is the Nth. The call's errno is kept.
template <typename Result>
Result counted(bool concerns_folder, Result result) {
  if (!concerns_folder) return result;
  made_in_folder = true;
  const int cause = errno;
  if (++calls == signal_at()) raise(SIGTERM);
  errno = cause;
  return result;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

mode_t mode_of(int flags, va_list arguments) {
  return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? va_arg(arguments, mode_t) : 0;
}

}  // namespace

extern "C" {

int open(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  static const auto real = next<int (*)(const char*, int, ...)>("open");
  return counted(in_folder(path), real(path, flags, mode));
}

int open64(const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  const mode_t mode = mode_of(flags, arguments);
  va_end(arguments);
  static const auto real = next<int (*)(const char*, int, ...)>("open64");
  return counted(in_folder(path), real(path, flags, mode));
}

int mkstemp(char* path) {
  static const auto real = next<int (*)(char*)>("mkstemp");
  return counted(in_folder(path), real(path));
}

int mkstemp64(char* path) {
  static const auto real = next<int (*)(char*)>("mkstemp64");
  return counted(in_folder(path), real(path));
}

int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
  return counted(in_folder(to), real(from_folder, from, to_folder, to, flags));
}

int link(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("link");
  return counted(in_folder(to), real(from, to));
}

int rename(const char* from, const char* to) {
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  return counted(in_folder(to), real(from, to));
}

int renameat2(int from_folder, const char* from, int to_folder, const char* to, unsigned flags) {
  static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  return counted(in_folder(to), real(from_folder, from, to_folder, to, flags));
}

int unlink(const char* path) {
  static const auto real = next<int (*)(const char*)>("unlink");
  return counted(in_folder(path), real(path));
}

int fchmod(int fd, mode_t mode) {
  static const auto real = next<int (*)(int, mode_t)>("fchmod");
  return counted(made_in_folder.load(), real(fd, mode));
}

int fsync(int fd) {
  static const auto real = next<int (*)(int)>("fsync");
  return counted(made_in_folder.load(), real(fd));
}

}  // extern "C"
