#pragma once
// What the soak tests measure of the process: its resident memory, and whether
// AddressSanitizer runs, which keeps freed memory aside and so makes resident memory grow.
#include <fstream>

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

inline long resident_pages() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = -1;
  statm >> size >> resident;
  return resident;
}
