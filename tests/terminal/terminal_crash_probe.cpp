// Takes the terminal as vorelint does and then ends in the way named by its argument,
// without giving the terminal back itself: a crash, an abort, an exception nobody
// catches, exit(), or (in a build with AddressSanitizer) a heap overflow that the
// sanitizer reports. The test that runs it looks at what reached the terminal.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "faces/terminal/terminal_session.h"
#include "faces/terminal/terminal_type.h"

int main(int argc, char** argv) {
  std::string cause;
  if (argc != 2 || !take_terminal(cause, TerminalType{})) {
    std::fprintf(stderr, "usage: terminal_crash_probe segv|abort|throw|exit|overflow (%s)\n",
                 cause.c_str());
    return 2;
  }
  std::fputs("held until the terminal is given back\n", stderr);
  const std::string how = argv[1];
  if (how == "segv") {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  } else if (how == "abort") {
    std::abort();
  } else if (how == "throw") {
    throw std::runtime_error("nobody catches this");
  } else if (how == "exit") {
    std::exit(3);
  } else if (how == "overflow") {
    char* bytes = static_cast<char*>(std::malloc(8));
    volatile std::size_t past = 9;
    std::memset(bytes, 0, past);
    std::printf("%d\n", bytes[0]);
    std::free(bytes);
  }
  return 0;
}
