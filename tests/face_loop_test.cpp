// The faces' loop with a face of the test's own, whose hooks note what the loop asks of
// them: the drawing held to the speed cap, a sleep cut short by a key, a new pace or a
// pause, a pause that holds the poll until it ends, and what is shown before each wait.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "faces/common/face_loop.h"
#include "screen/services.h"

namespace {

// What the face did, a letter a call: p a pump, P a pump just after a sleep or a wait,
// s and S a show while drawing and while waiting, z a sleep, w a wait.
struct TestFace {
  std::string calls;
  int sleeps = 0;
  int waits = 0;
  // The test's event at the first sleep, and at each wait with its number from 1.
  void (*at_sleep)() = nullptr;
  void (*at_wait)(int wait) = nullptr;
} face;

void pump(PaceClock::time_point, bool woken) { face.calls += woken ? 'P' : 'p'; }
void show(PaceClock::time_point, bool waiting) { face.calls += waiting ? 'S' : 's'; }
void sleep(PaceClock::time_point until) {
  face.calls += 'z';
  if (++face.sleeps == 1 && face.at_sleep) face.at_sleep();
  else std::this_thread::sleep_until(until);
}
void wait() {
  face.calls += 'w';
  if (face.at_wait) face.at_wait(++face.waits);
}
int finish(const ProgramExit& exit) { return exit.status; }

FaceLoop loop;

constexpr FaceHooks hooks{pump, show, sleep, wait, std::chrono::microseconds(200), finish};

void press_key(int) { push_key(Key{'k', 0}); }

// The face started under the cap, and a key taken from it as the program takes one
// before it draws: the next look comes after the polls the face gave, the points of a
// millisecond under a cap, one point under a cap of 1,000 or less.
void start(double cap) {
  face = TestFace{};
  face.at_wait = press_key;
  clear_keys();
  set_speed_cap(loop.speed, cap);
  start_face_loop(loop, hooks);
  read_key();
  face = TestFace{};
}

// Polls until the face has been called once more: the key the poll took, if any.
ShortText poll_until_look() {
  const std::size_t looks = face.calls.size();
  ShortText key;
  for (int poll = 0; poll < 1'000'000 && face.calls.size() == looks; ++poll) key = poll_key();
  return key;
}

void speed_up_at_once() {
  step_speed(loop, true, PaceClock::now());
}
void pause_at_once() { toggle_pause(loop, PaceClock::now()); }
void end_pause_at_third_wait(int wait) {
  if (wait == 3) toggle_pause(loop, PaceClock::now());
}

TEST(FaceLoop, UnderACapALookSleepsOnceUntilItsPointsAreDueAndNeverAtFullSpeed) {
  start(4);
  EXPECT_TRUE(poll_until_look().empty());
  EXPECT_EQ(face.calls, "pszPs") << "a point at 4 a second: a sleep of 250 ms";
  start(0);
  EXPECT_TRUE(poll_until_look().empty());
  EXPECT_EQ(face.calls, "ps");
  set_speed_cap(loop.speed, 0);
}

// Each ends the sleep at once: else the look would sleep on to the point's time, 1 s.
TEST(FaceLoop, AKeyANewPaceOrAPauseEndsTheSleepAtOnce) {
  struct Case {
    const char* what;
    void (*during_sleep)();
    const char* calls;
    const char* key;
  };
  const Case cases[] = {
      {"a key", [] { push_key(Key{'k', 0}); }, "pszPs", "k"},
      {"a new pace", speed_up_at_once, "pszPs", ""},
      {"a pause, ended at the third wait", pause_at_once, "pszPsSwPSwPSwP", ""},
  };
  for (const Case& c : cases) {
    start(1);  // 1 point a second
    face.at_sleep = c.during_sleep;
    face.at_wait = end_pause_at_third_wait;
    ShortText key = poll_until_look();
    EXPECT_EQ(face.calls, c.calls) << c.what;
    EXPECT_EQ(face.sleeps, 1) << c.what;
    EXPECT_EQ(std::string(key.view()), c.key) << c.what;
    EXPECT_FALSE(loop.paused) << c.what;
  }
  set_speed_cap(loop.speed, 0);
}

TEST(FaceLoop, TheWaitForAKeyShowsTheScreenBeforeEachWaitAndAPauseHoldsAKeyBack) {
  start(0);
  face.at_wait = [](int wait) {
    if (wait == 1) toggle_pause(loop, PaceClock::now());
    if (wait == 2) push_key(Key{'k', 0});  // not the program's while the pause lasts
    if (wait == 3) toggle_pause(loop, PaceClock::now());
  };
  EXPECT_EQ(std::string(read_key().view()), "k");
  EXPECT_EQ(face.calls, "pSwPSwPSwP");
  EXPECT_FALSE(loop.paused);
}

}  // namespace
