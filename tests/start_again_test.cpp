// A face that ends a run to start the program again from new keys (a picture dropped, a
// link pasted): the runner starts each new run from its own frame, as a new process
// would begin it, so that the stack is the same at every wait however often it starts
// again, whether the run ended at a wait or in the middle of a drawing (with threads).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program/console.h"
#include "program/drawing_threads.h"
#include "screen/face.h"
#include "screen/key_script.h"
#include "screen/keyboard.h"
#include "screen/picture.h"
#include "screen/screen.h"
#include "support/screen_check.h"

namespace {

struct Restarts {
  int left = 0;
  std::string keys;
  std::int64_t poll_to_restart = -1;  // a poll at which to start again, counted in each run
  std::int64_t polls = 0;
  std::vector<std::uintptr_t> wait_depths;
};
Restarts restarts;

int restarting_wait() {
  restarts.wait_depths.push_back(reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0)));
  restarts.polls = 0;
  if (restarts.left > 0 && restarts.poll_to_restart < 0) {
    --restarts.left;
    start_again(restarts.keys);
  }
  throw ProgramExit{0, "keys_used_up"};
}

// The last run ends at the poll too.
int restarting_poll(int polls) {
  restarts.polls += polls;
  if (restarts.poll_to_restart >= 0 && restarts.polls >= restarts.poll_to_restart) {
    restarts.polls = 0;
    if (restarts.left == 0) throw ProgramExit{0, "script_end"};
    --restarts.left;
    start_again(restarts.keys);
  }
  return 1;
}

int finish(const ProgramExit& exit) { return exit.status; }

// The first run types the keys too where the runs start again at a poll.
ProgramExit run_restarting(int times, const std::string& keys, std::int64_t at_poll) {
  restarts = Restarts{times, keys, at_poll, 0, {}};
  start_as_new();
  set_face(Face{restarting_wait, restarting_poll, false, finish});
  if (at_poll >= 0) type_at_start(parse_key_script(keys).keys);
  return run_until_end();
}

TEST(StartAgain, EveryRunBeginsFromTheRunnersFrameWhereverTheLastEnded) {
  set_drawing_threads(4);
  const ProgramExit exit = run_restarting(1000, "26+4", -1);
  EXPECT_EQ(exit.reason, "keys_used_up");
  ASSERT_EQ(restarts.wait_depths.size(), 1001u);
  for (std::uintptr_t depth : restarts.wait_depths) ASSERT_EQ(depth, restarts.wait_depths.front());
  const Picture restarted = screen_picture();
  run_keys("26+4");
  EXPECT_TRUE(same_picture(restarted, screen_picture(), "start-again-at-waits"));
  set_drawing_threads(1);
}

TEST(StartAgain, FromTheMiddleOfADrawingWithThreadsIsANewRunOfTheNewKeys) {
  for (int threads : {1, 4}) {
    set_drawing_threads(threads);
    // Each run draws the endless cycle and starts again after 5,000 polls of it; the last
    // one ends there.
    const ProgramExit exit = run_restarting(20, "2222226+426", 5000);
    EXPECT_EQ(exit.reason, "script_end");
    const Picture restarted = screen_picture();
    const std::string words = screen_description();
    KeyScript same = parse_key_script("2222226+426<after 4999>");
    run_scripted(std::move(same.keys), default_max_polls, same.end_after);
    EXPECT_TRUE(same_picture(restarted, screen_picture(), "start-again-in-a-drawing"));
    EXPECT_EQ(words, screen_description());
  }
  set_drawing_threads(1);
}

}  // namespace
