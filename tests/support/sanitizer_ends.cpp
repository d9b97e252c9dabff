// Linked into the programs of a build with the sanitizers only. A sanitizer ends the
// program with its report without a signal or exit(), so the terminal face's handlers
// never hear of it: each sanitizer runtime loaded (gcc's AddressSanitizer and
// UndefinedBehaviorSanitizer are two, each with a death callback of its own) is told to
// give the terminal back first, so that the report and the messages held meanwhile reach
// a terminal in its own modes.
#include <dlfcn.h>
#include <link.h>

#include "faces/terminal/terminal_session.h"

namespace {

void at_death() { give_back_terminal_at_once(); }

int watch_runtime(dl_phdr_info* info, std::size_t, void*) {
  void* library = dlopen(info->dlpi_name[0] ? info->dlpi_name : nullptr, RTLD_LAZY | RTLD_NOLOAD);
  if (!library) return 0;
  using SetCallback = void (*)(void (*)());
  if (auto set = reinterpret_cast<SetCallback>(dlsym(library, "__sanitizer_set_death_callback"))) {
    set(at_death);
  }
  dlclose(library);
  return 0;
}

[[maybe_unused]] const int watched = dl_iterate_phdr(watch_runtime, nullptr);

}  // namespace
