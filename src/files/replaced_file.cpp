#include "files/replaced_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "files/ending_signals.h"
#include "screen/quoted.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// Emscripten keeps a file creation mask of its own, 0777 until set; node's is the process's.
EM_JS(int, process_umask, (), { return process.umask(); });
// Node writes at the position Emscripten keeps for the descriptor, which fails (ESPIPE)
// on what has none (a pipe, a FIFO, a terminal) unless it is told so.
EM_JS(void, write_without_position, (int fd), { FS.getStream(fd).seekable = false; });
#else
#include <sys/random.h>
#define VORELINT_UNNAMED_FILES O_TMPFILE
#endif

namespace {

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string in_folder(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string cannot_write(const std::string& path, int error_number) {
  return "cannot write " + quoted(path, quoted_path_most) + ": " + std::strerror(error_number);
}

// The file could have been written but for its folder: the message says so.
std::string folder_refuses(const std::string& path, const std::string& folder, int error_number) {
  return "cannot write " + quoted(path, quoted_path_most) + ": no file can be made in the folder " +
         quoted(folder, quoted_path_most) + ": " + std::strerror(error_number);
}

mode_t new_file_mode() {
#ifdef __EMSCRIPTEN__
  const auto mask = static_cast<mode_t>(process_umask());
#else
  const mode_t mask = umask(0);
  umask(mask);
#endif
  return 0666 & ~mask;
}

// The mode a new file of the name would get, or the one the existing file has.
mode_t mode_for(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  return new_file_mode();
}

// What a name leads to.
enum class Kind { regular, in_place };
struct Destination {
  Kind kind = Kind::regular;
  std::string file;  // the regular file, existing or not, that the name stands for
  int error = 0;     // why nothing can be written there
};

// A link in /proc: standard output's /dev/stdout and /dev/fd/N lead to a process's
// descriptors, whose links name what the descriptor has open (a pipe, a terminal, a file
// that may be gone): that is written through the name, never looked up by it.
bool link_of_proc(const std::string& link) {
  char folder[PATH_MAX];
  if (!realpath(folder_of(link).c_str(), folder)) return false;
  return std::strncmp(folder, "/proc/", 6) == 0;
}

// Follows the name's links as opening it would, to the file they end at.
Destination destination(const std::string& path) {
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

// The names of the new files that exist now, for remove_temporaries, which a signal
// handler may call at any moment: a slot is filled before it is marked used, and freed
// only once its file has taken its real name.
constexpr int slot_count = 16;
enum SlotState : int { free_slot, filling, used };
std::atomic<int> slot_states[slot_count];
char slot_names[slot_count][PATH_MAX];

int remember_temporary(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int slot = 0; slot < slot_count; ++slot) {
    int expected = free_slot;
    if (!slot_states[slot].compare_exchange_strong(expected, filling)) continue;
    std::memcpy(slot_names[slot], name.c_str(), name.size() + 1);
    slot_states[slot] = used;
    return slot;
  }
  return -1;  // so many at once: this one is not removed on a signal
}

void forget_temporary(int& slot) {
  if (slot >= 0) slot_states[slot] = free_slot;
  slot = -1;
}

bool open_in_place(ReplacedFile& out, std::string& error) {
  const int fd = open(out.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = cannot_write(out.path, errno);
    return false;
  }
  out.in_place = true;
#ifdef __EMSCRIPTEN__
  struct stat status {};
  if (fstat(fd, &status) == 0 && !S_ISREG(status.st_mode)) write_without_position(fd);
#endif
  out.file = fdopen(fd, "wb");
  if (out.file) return true;
  error = cannot_write(out.path, errno);
  close(fd);
  return false;
}

#ifdef VORELINT_UNNAMED_FILES
std::string descriptor_name(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// A file of the folder without a name, which can be given one at the end (through
// /proc); -1 where the filesystem or the system has none.
int unnamed_file(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  if (access(descriptor_name(fd).c_str(), F_OK) == 0) return fd;
  close(fd);
  return -1;
}
#endif

bool open_new_file(ReplacedFile& out, std::string& error) {
  const std::string folder = folder_of(out.target);
  int fd = -1;
#ifdef VORELINT_UNNAMED_FILES
  fd = unnamed_file(folder);
#endif
  if (fd < 0) {
    // Short enough for any folder that takes the file's own name.
    out.temporary = in_folder(folder, ".vorelint-XXXXXX");
    fd = mkstemp(out.temporary.data());
    if (fd < 0) {
      error = folder_refuses(out.path, folder, errno);
      return false;
    }
    out.name_slot = remember_temporary(out.temporary);
  }
  fchmod(fd, out.as_new ? new_file_mode() : mode_for(out.target));
  out.file = fdopen(fd, "wb");
  if (out.file) return true;
  error = cannot_write(out.path, errno);
  close(fd);
  abandon_replacing(out);
  return false;
}

// Flushes, syncs and closes the file: 0, or the errno of the first failure. A device
// or a FIFO takes no sync (EINVAL).
int close_written(ReplacedFile& out) {
  int failure = out.write_error;
  if (std::fflush(out.file) != 0 && failure == 0) failure = errno;
  if (std::ferror(out.file) && failure == 0) failure = EIO;
  if (fsync(fileno(out.file)) != 0 && failure == 0 && errno != EINVAL) failure = errno;
  if (std::fclose(out.file) != 0 && failure == 0) failure = errno;
  out.file = nullptr;
  return failure;
}

// NAME.EXT as NAME-number.EXT.
std::string numbered(const std::string& path, int number) {
  const std::size_t slash = path.rfind('/');
  std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) dot = path.size();
  return path.substr(0, dot) + "-" + std::to_string(number) + path.substr(dot);
}

// Gives the new file a name, path or the next numbered one that no file has: 0, or the
// errno. take_name(name) gives it one name: 0, EEXIST where a file has it, or another errno.
template <typename TakeName>
int take_free_name(ReplacedFile& out, TakeName take_name) {
  const std::string wanted = out.path;
  for (int number = 2;; ++number) {
    const int failure = take_name(out.path);
    if (failure != EEXIST || number > 9999) return failure;  // EEXIST stays the cause
    out.path = numbered(wanted, number);
  }
}

// The named new file takes the name unless a file has it. Where the filesystem cannot
// rename without replacing, a hard link does the same.
int rename_if_free(const std::string& temporary, const std::string& path) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (link(temporary.c_str(), path.c_str()) != 0) return errno;
  unlink(temporary.c_str());
  return 0;
}

int name_named_file(ReplacedFile& out) {
  if (out.as_new) return take_free_name(out, [&](const std::string& name) { return rename_if_free(out.temporary, name); });
  return std::rename(out.temporary.c_str(), out.target.c_str()) == 0 ? 0 : errno;
}

#ifdef VORELINT_UNNAMED_FILES
int link_descriptor(int fd, const std::string& name) {
  return linkat(AT_FDCWD, descriptor_name(fd).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

std::string random_letters() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count() ^ getpid();
    for (std::size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(now >> (8 * i));
  }
  std::string text;
  for (unsigned char byte : bytes) text += letters[byte % (sizeof letters - 1)];
  return text;
}

// The unnamed file gets its name: a new one straight away; one that replaces a file
// first a name of its own beside it, then the file's by a rename, which replaces at once.
int name_unnamed_file(ReplacedFile& out, int fd) {
  if (out.as_new) return take_free_name(out, [&](const std::string& name) { return link_descriptor(fd, name); });
  for (int tries = 0; tries < 100; ++tries) {
    out.temporary = in_folder(folder_of(out.target), ".vorelint-" + random_letters());
    const int failure = link_descriptor(fd, out.temporary);
    if (failure == EEXIST) continue;
    if (failure != 0) return failure;
    out.name_slot = remember_temporary(out.temporary);
    return std::rename(out.temporary.c_str(), out.target.c_str()) == 0 ? 0 : errno;
  }
  return EEXIST;
}
#endif

// Closes the new file and names it: 0, or the errno of the first failure.
int close_and_name(ReplacedFile& out) {
  if (!out.temporary.empty()) {
    const int failure = close_written(out);
    return failure != 0 ? failure : name_named_file(out);
  }
#ifdef VORELINT_UNNAMED_FILES
  // The descriptor outlives the stream to give the file its name.
  const int fd = dup(fileno(out.file));
  int failure = fd < 0 ? errno : 0;
  if (const int closed = close_written(out); failure == 0) failure = closed;
  if (failure == 0) failure = name_unnamed_file(out, fd);
  if (fd >= 0) close(fd);
  return failure;
#else
  return EINVAL;  // every new file has a name here
#endif
}

void on_ending_signal(int number) {
  remove_temporaries();
  raise(number);  // its own action again (SA_RESETHAND), once this handler returns
}

}  // namespace

bool can_replace(const std::string& path, std::string& error) {
  const Destination where = destination(path);
  if (where.error != 0) {
    error = cannot_write(path, where.error);
    return false;
  }
  if (where.kind == Kind::in_place) {
    if (access(path.c_str(), W_OK) == 0) return true;
    error = cannot_write(path, errno);
    return false;
  }
  const std::string folder = folder_of(where.file);
  if (access(folder.c_str(), W_OK | X_OK) == 0) return true;
  error = folder_refuses(path, folder, errno);
  return false;
}

bool begin_replacing(const std::string& path, ReplacedFile& out, std::string& error, bool as_new) {
  out = ReplacedFile{};
  out.path = out.target = path;
  out.as_new = as_new;
  // A new file beside others never follows a link: the link has the name already.
  if (as_new) return open_new_file(out, error);
  const Destination where = destination(path);
  if (where.error != 0) {
    error = cannot_write(path, where.error);
    return false;
  }
  if (where.kind == Kind::in_place) return open_in_place(out, error);
  out.target = where.file;
  return open_new_file(out, error);
}

bool write_bytes_to(ReplacedFile& out, const void* bytes, std::size_t length) {
  if (out.write_error != 0) return false;
  const std::size_t count = std::fwrite(bytes, 1, length, out.file);
  out.bytes += static_cast<std::int64_t>(count);
  if (count == length) return true;
  out.write_error = errno != 0 ? errno : EIO;
  return false;
}

bool finish_replacing(ReplacedFile& out, std::string& error) {
  const std::string given = out.path;
  if (out.in_place) {
    const int failure = close_written(out);
    if (failure != 0) error = cannot_write(given, failure);
    return failure == 0;
  }
  const int failure = close_and_name(out);
  if (failure == 0) {
    forget_temporary(out.name_slot);
    return true;
  }
  abandon_replacing(out);
  error = cannot_write(given, failure);
  return false;
}

void abandon_replacing(ReplacedFile& out) {
  if (out.file) std::fclose(out.file);
  out.file = nullptr;
  if (!out.temporary.empty()) unlink(out.temporary.c_str());
  forget_temporary(out.name_slot);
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

void remove_temporaries() {
  for (int slot = 0; slot < slot_count; ++slot) {
    if (slot_states[slot] == used) unlink(slot_names[slot]);
  }
}

void remove_temporaries_on_signals() {
  for (int number : ending_signals) {
    struct sigaction action {};
    sigaction(number, nullptr, &action);
    if (action.sa_handler == SIG_IGN) continue;  // ignored by whoever started the program
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
  }
  std::signal(SIGXFSZ, SIG_IGN);
}
