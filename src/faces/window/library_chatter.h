#pragma once
// What the display's libraries print on standard error while the window opens (libwayland
// without XDG_RUNTIME_DIR, a desktop's decoration plugins): held back, so that a start
// that works says nothing, and added to the message when it fails.
#include <string>

#include <cstdio>

// Standard error while it is held: where it went before, and the file it goes to.
struct HeldChatter {
  int saved_stderr = -1;
  std::FILE* held = nullptr;
};

// Standard error goes to a file of its own until the release.
HeldChatter hold_library_chatter();
// Standard error back; what was written meanwhile, on one line, quoted, or "".
std::string release_library_chatter(HeldChatter& chatter);

// Where XDG_RUNTIME_DIR is unset (su, sudo, a cron job), the session's own runtime folder,
// /run/user/UID, where it is there and private: a Wayland display is found in it.
void supply_runtime_dir();
