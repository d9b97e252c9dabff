#pragma once
// What the soak tests measure of the process: the memory it holds of its own, and whether
// AddressSanitizer runs, which keeps freed memory aside and so makes that memory grow.
#include <fstream>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define VORELINT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORELINT_SANITIZED 1
#endif
#endif

#ifdef VORELINT_SANITIZED
constexpr bool address_sanitized = true;
#else
constexpr bool address_sanitized = false;
#endif

// The resident pages of the process's own memory (heap, stack, anonymous mappings), in
// 4 KiB pages, or -1. Pages of code and of the libraries' files are left out: they come
// in as the run first reaches code (the sine's paths for larger angles, say), which is
// no memory the program keeps.
inline long resident_pages() {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;) {
    if (word == "RssAnon:") {
      long kilobytes = -1;
      status >> kilobytes;
      return kilobytes < 0 ? -1 : kilobytes / 4;
    }
  }
  return -1;
}
