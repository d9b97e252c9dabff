/*
 * Points file descriptor 2 at a temporary file and later puts it back, which also catches writes
 * that bypass stdio. A hold that fails leaves saved_stderr at -1 and standard error where it was,
 * and the release then returns at once. A hold that works needs its release, which closes both the
 * saved descriptor and the file.
 */
#include "faces/window/library_chatter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "screen/quoted.h"

HeldChatter hold_library_chatter() {
  HeldChatter chatter;
  int& saved_stderr = chatter.saved_stderr;
  std::FILE*& held = chatter.held;
  std::fflush(stderr);
  held = std::tmpfile();
  if (held) saved_stderr = dup(STDERR_FILENO);
  if (saved_stderr < 0 || dup2(fileno(held), STDERR_FILENO) < 0) {
    if (saved_stderr >= 0) close(saved_stderr);
    if (held) std::fclose(held);
    saved_stderr = -1;
    held = nullptr;
  }
  return chatter;
}

std::string release_library_chatter(HeldChatter& chatter) {
  int& saved_stderr = chatter.saved_stderr;
  std::FILE*& held = chatter.held;
  if (saved_stderr < 0) return "";
  std::fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  saved_stderr = -1;
  std::string text(2048, '\0');
  // Descriptor 2 shared this file's offset, which the writes left at their end.
  std::rewind(held);
  text.resize(std::fread(text.data(), 1, text.size(), held));
  std::fclose(held);
  held = nullptr;
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  if (text.empty()) return "";
  for (char& c : text) {
    if (c == '\n') c = ' ';
  }
  return "it said " + quoted(text, 300);
}

void supply_runtime_dir() {
  if (std::getenv("XDG_RUNTIME_DIR")) return;
  const std::string folder = "/run/user/" + std::to_string(getuid());
  struct stat status {};
  // Mode 0700 passes; 0750 has a group bit in 077 and does not.
  if (stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
      status.st_uid == getuid() && (status.st_mode & 077) == 0) {
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 0);
  }
}
