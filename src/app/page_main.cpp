// vorelint on a web page: the program, started by the page's worker (web/worker.js).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "faces/memory/memory_face.h"
#include "faces/web/web_face.h"
#include "screen/key_script.h"
#include "program/console.h"
#include "program/renderer.h"
#include "screen/keyboard.h"
#include "screen/current_face.h"
#include "screen/screen.h"

namespace {

ProgramExit run(ProgramState& state) {
  try {
    run_program(state);
  } catch (const ProgramExit& exit) {
    return exit;
  }
}

// Chromium runs WebAssembly first as it comes from a quick compilation, and a function
// gets the optimised code only at its next call; but the sweeps run inside calls that
// last a whole drawing (an endless cycle's for ever), so they would stay in the slow code,
// at half the speed. A short run before the person's, unseen, on the scripted keyboard (a
// figure and 30,000 points of the endless cycle, a few milliseconds) calls them first.
void warm_up() {
  std::vector<ScriptedKey> keys;
  for (char key : std::string_view("8862222226+426")) keys.push_back({Key{static_cast<std::uint8_t>(key), 0}});
  keys.push_back({Key{'x', 0}, 30000});
  keys.push_back({Key{'N', 0}});
  start_memory_face(std::move(keys), 100000);
  ProgramState state;
  run(state);
  // The person's run starts as a new process would.
  start_as_new();
  clear_keys();
}

// The keys of the page's address, typed first as vorelint --keys types its own, the
// person's held meanwhile; a bad script is refused, and the program starts without it.
void type_address_keys() {
  const std::optional<std::string> keys = address_keys();
  if (!keys) return;
  KeyScript script = parse_key_script(*keys);
  if (!script.error.empty()) {
    refuse_address_keys("the keys in the address: " + script.error);
    return;
  }
  type_at_start(std::move(script.keys), script.end_after);
}

}  // namespace

int main() {
  warm_up();
  open_web_page();
  type_address_keys();
  return current_face.finish(run_until_end());
}
