#include "files/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/file_destination.h"
#include "files/file_platform.h"
#include "files/free_name.h"
#include "files/temporaries.h"
#include "screen/quoted.h"

namespace {

std::string cannot_write(const std::string& path, int error_number) {
  return "cannot write " + quoted(path, quoted_path_most) + ": " + std::strerror(error_number);
}

// The file could have been written but for its folder: the message says so.
std::string folder_refuses(const std::string& path, const std::string& folder, int error_number) {
  return "cannot write " + quoted(path, quoted_path_most) + ": no file can be made in the folder " +
         quoted(folder, quoted_path_most) + ": " + std::strerror(error_number);
}

// The mode a new file of the name would get, or the one the existing file has.
mode_t mode_for(const std::string& path) {
  struct stat existing {};
  if (stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
  return new_file_mode();
}

bool open_in_place(ReplacedFile& out, std::string& error) {
  const int fd = open(out.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    // A link in /proc leads here to a folder: most often standard output closed at the
    // start, whose descriptor is held on the root folder, and said closed.
    error = cannot_write(out.path, errno == EISDIR ? EBADF : errno);
    return false;
  }
  out.in_place = true;
  prepare_in_place(fd);
  out.file = fdopen(fd, "wb");
  if (out.file) return true;
  error = cannot_write(out.path, errno);
  close(fd);
  return false;
}

bool open_new_file(ReplacedFile& out, std::string& error) {
  const std::string folder = folder_of(out.target);
  int fd = open_unnamed_file(folder);
  if (fd < 0) {
    // Short enough for any folder that takes the file's own name.
    out.temporary = in_folder(folder, ".vorelint-XXXXXX");
    hold_ending_signals();
    fd = mkstemp(out.temporary.data());
    const int cause = errno;
    if (fd >= 0) out.name_slot = remember_temporary(out.temporary);
    release_ending_signals();
    if (fd < 0) {
      error = folder_refuses(out.path, folder, cause);
      return false;
    }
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

int name_named_file(ReplacedFile& out) {
  if (out.as_new) return take_free_name(out.path, [&](const std::string& name) { return rename_if_free(out.temporary, name); });
  return std::rename(out.temporary.c_str(), out.target.c_str()) == 0 ? 0 : errno;
}

// Closes the new file and names it: 0, or the errno of the first failure.
int close_and_name(ReplacedFile& out) {
  if (!out.temporary.empty()) {
    const int failure = close_written(out);
    return failure != 0 ? failure : name_named_file(out);
  }
  // The descriptor outlives the stream to give the file its name.
  const int fd = dup(fileno(out.file));
  int failure = fd < 0 ? errno : 0;
  if (const int closed = close_written(out); failure == 0) failure = closed;
  if (failure == 0) failure = name_unnamed_file(out, fd);
  if (fd >= 0) close(fd);
  return failure;
}

}  // namespace

bool can_replace(const std::string& path, std::string& error) {
  const Destination where = destination(path);
  if (where.error != 0) {
    error = cannot_write(path, where.error);
    return false;
  }
  if (where.kind == DestinationKind::in_place) {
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
  if (where.kind == DestinationKind::in_place) return open_in_place(out, error);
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
  const std::string asked = out.path;
  if (out.in_place) {
    const int failure = close_written(out);
    if (failure != 0) error = cannot_write(asked, failure);
    return failure == 0;
  }
  const int failure = close_and_name(out);
  if (failure == 0) {
    forget_temporary(out.name_slot);
    return true;
  }
  abandon_replacing(out);
  error = cannot_write(asked, failure);
  return false;
}

void abandon_replacing(ReplacedFile& out) {
  if (out.file) std::fclose(out.file);
  out.file = nullptr;
  if (!out.temporary.empty()) unlink(out.temporary.c_str());
  forget_temporary(out.name_slot);
}
