// Many drawings in one run: nothing builds up between the panel and the renderer.
#include <vector>

#include "faces/memory/memory_face.h"
#include "support/process_memory.h"
#include "support/screen_check.h"

namespace {

constexpr int cycles = 10000;

ScriptedKey waiting(char key) { return {{static_cast<std::uint8_t>(key), 0}, pressed_when_waiting}; }

// GO from start-up, then ten thousand times: a key after the first point, "N", and GO
// again from Color border.
std::vector<ScriptedKey> go_stop_script() {
  std::vector<ScriptedKey> keys = {waiting('8'), waiting('8'), waiting('6')};
  for (int i = 0; i < cycles; ++i) {
    keys.push_back({{'x', 0}, 0});
    keys.push_back(waiting('N'));
    if (i + 1 < cycles) {
      keys.push_back(waiting('8'));
      keys.push_back(waiting('8'));
      keys.push_back(waiting('6'));
    }
  }
  return keys;
}

}  // namespace

TEST(Soak, TenThousandGoStopCyclesLeaveStackAndMemoryAsTheyWere) {
  run_scripted(go_stop_script());  // once to warm up the allocator and the pages
  start_memory_face({}, 0);      // lets the first script go
  std::vector<ScriptedKey> keys = go_stop_script();
  const long resident_before = resident_pages();
  ProgramRun run = run_scripted(std::move(keys));
  const long resident_after = resident_pages();
  EXPECT_EQ(run.exit.reason, exit_reason::keys_used_up);
  EXPECT_EQ(run.state.menu_row, 3);

  // Waits: three in the first panel, then per cycle the prompt's and three in the panel,
  // the last cycle's prompt and the panel's wait that finds the keys used up.
  const std::vector<std::uintptr_t>& depths = memory_wait_depths();
  ASSERT_EQ(depths.size(), 3u + 4u * cycles - 3u + 1u);
  const std::uintptr_t panel_depth = depths[0];
  const std::uintptr_t prompt_depth = depths[3];
  for (std::size_t i = 0; i < depths.size(); ++i) {
    bool at_prompt = i >= 3 && (i - 3) % 4 == 0;
    ASSERT_EQ(depths[i], at_prompt ? prompt_depth : panel_depth) << "wait " << i;
  }
  ASSERT_GE(resident_before, 0);
  if (!address_sanitized) {
    EXPECT_LE(resident_after - resident_before, 8) << "resident pages";
  }
}
