/*
 * Opens a file that has no name in its folder, and later links it to one through the descriptor's
 * entry in /proc/self/fd. A new file is linked straight to a free name. One that replaces another
 * is linked to a temporary name and then renamed, since a link cannot take a name in use.
 */
#include "files/file_platform.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

#include "files/file_destination.h"
#include "files/free_name.h"
#include "files/replaced_file.h"
#include "files/temporaries.h"

namespace {

std::string descriptor_name(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

int link_descriptor(int fd, const std::string& name) {
  // The /proc entry is itself a link: unless followed, linkat would try to link the entry, not the
  // open file.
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

}  // namespace

mode_t new_file_mode() {
  // umask tells the old mask only by setting another, so the second call puts it back; mask 022
  // gives 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

void prepare_in_place(int) {}

int open_unnamed_file(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return -1;
  // Without /proc the file could never be given its name, so it is given up before anything is
  // written.
  if (access(descriptor_name(fd).c_str(), F_OK) == 0) return fd;
  close(fd);
  return -1;
}

int name_unnamed_file(ReplacedFile& out, int fd) {
  if (out.as_new) return take_free_name(out.path, [&](const std::string& name) { return link_descriptor(fd, name); });
  for (int tries = 0; tries < 100; ++tries) {
    out.temporary = in_folder(folder_of(out.target), ".vorelint-" + random_letters());
    // No ending signal may come between the link and its record, or the temporary name would be
    // left behind.
    hold_ending_signals();
    const int failure = link_descriptor(fd, out.temporary);
    if (failure == 0) out.name_slot = remember_temporary(out.temporary);
    release_ending_signals();
    if (failure != 0) out.temporary.clear();  // that name is not the file's: never removed
    if (failure == EEXIST) continue;
    if (failure != 0) return failure;
    return std::rename(out.temporary.c_str(), out.target.c_str()) == 0 ? 0 : errno;
  }
  return EEXIST;
}
