#pragma once
// The inputs of a fuzz target as test cases: its seeds (fuzz/corpus/TARGET) and every input
// that once broke a rule (fuzz/regressions/TARGET).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace fuzz_inputs {

namespace fs = std::filesystem;

// Found from the source folder's path: the build writes __FILE__ relative to it.
inline const fs::path fuzz_dir = fs::path(VORELINT_SOURCE_DIR) / "fuzz";

struct Input {
  std::string name;
  std::string bytes;
};

// The seeds and the regression inputs of a fuzz target.
inline std::vector<Input> inputs_of(const std::string& target) {
  std::vector<Input> inputs;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fuzz_dir / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
      std::ifstream file(entry.path(), std::ios::binary);
      inputs.push_back({std::string(kind) + "/" + target + "/" + entry.path().filename().string(),
                        std::string(std::istreambuf_iterator<char>(file), {})});
    }
  }
  return inputs;
}

inline const std::uint8_t* bytes_of(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

inline std::vector<std::uint8_t> bytes(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

}  // namespace fuzz_inputs
