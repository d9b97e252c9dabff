// Arbitrary files through the readers of a picture's keys (PNG and GIF).
#include <cstdio>
#include <cstdlib>

#include "picture_file_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = picture_file::fault(picture_file::file_of(data, size));
  if (!fault.empty()) {
    std::fprintf(stderr, "picture file: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
