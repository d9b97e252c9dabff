// Arbitrary text as a key script of the picture tool, and in a picture's keys chunk.
#include <cstdio>
#include <cstdlib>

#include "key_script_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string fault = key_script::fault(text);
  if (!fault.empty()) {
    std::fprintf(stderr, "key script: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
