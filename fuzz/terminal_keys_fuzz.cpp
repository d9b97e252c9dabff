// Arbitrary bytes from a terminal through the key decoder of the terminal face.
#include <cstdio>
#include <cstdlib>

#include "terminal_keys_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const terminal_keys::Input input = terminal_keys::decode(data, size);
  std::string fault = terminal_keys::decode_fault(input);
  if (!fault.empty()) {
    std::fprintf(stderr, "terminal keys (TERM=%s, %s): %s\n", input.term,
                 input.utf8 ? "UTF-8" : "bytes", fault.c_str());
    std::abort();
  }
  return 0;
}
