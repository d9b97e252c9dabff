// Arbitrary bytes as the keys of a whole run: the state keeps its rules at every key and
// no service is ever given a value out of its range.
#include <cstdio>
#include <cstdlib>

#include "key_stream_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  key_stream::Verdict verdict = key_stream::run(data, size);
  if (!verdict.failure.empty()) {
    std::fprintf(stderr, "key stream: %s (the run ended by %.*s)\n", verdict.failure.c_str(),
                 static_cast<int>(verdict.reason.size()), verdict.reason.data());
    std::abort();
  }
  return 0;
}
