// The log of the keys the program takes, against the picture tool's keyboard: a face of
// the test's own types keys at polls and waits of its choosing, answers each call with
// budgets of its own (as a clock would), and takes a "screenshot" (the screen and its
// script) at a poll or a wait; the script, replayed by the picture tool's keyboard, draws
// that very screen and logs that very script. Then the keys typed at the start (--keys):
// typed as the picture tool types them, the person's keys held until they are done.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screen/key_script.h"
#include "program/console.h"
#include "program/renderer.h"
#include "screen/face.h"
#include "screen/key_log.h"
#include "screen/keyboard.h"
#include "screen/picture.h"
#include "screen/screen.h"
#include "support/screen_check.h"

namespace {

constexpr std::int64_t at_wait = -1;

// A key the person types: at the wait with that number (from 1), or at that poll counted
// from the start of the run.
struct TypedKey {
  char key;
  std::int64_t poll = at_wait;
  int wait = 0;
};

struct Person {
  std::vector<TypedKey> keys;
  std::int64_t shot_at_poll = -1;  // the screenshot at this poll from the start...
  int shot_at_wait = 0;            // ...or at this wait
  std::uint32_t budget_seed = 1;
  bool keys_at_their_polls = false;  // budgets end at the keys' polls, not only the shot's
} person;

struct Seen {
  std::int64_t polls = 0;
  int waits = 0;
  std::size_t next = 0;
  std::uint32_t budget = 1;
  std::optional<std::string> script;
  Picture screen;
} seen;

// Budgets from 1 to 4,096, of no rule: a clock's, say.
int next_budget() {
  seen.budget = seen.budget * 1103515245u + 12345u;
  return static_cast<int>((seen.budget >> 8) % 4096) + 1;
}

struct Shot {};

void take_screenshot() {
  seen.script = screen_key_script();
  seen.screen = screen_picture();
  throw Shot{};
}

int person_waits() {
  ++seen.waits;
  if (seen.waits == person.shot_at_wait) take_screenshot();
  while (seen.next < person.keys.size() && person.keys[seen.next].wait == seen.waits) {
    push_key(Key{static_cast<std::uint8_t>(person.keys[seen.next].key), 0});
    ++seen.next;
  }
  if (!key_waiting()) {
    ADD_FAILURE() << "no key at wait " << seen.waits;
    throw ProgramExit{0, "no_key"};
  }
  return next_budget();
}

// Keys typed at a poll that the budget stepped over are pushed at the call after it, as a
// face pushes what came while the program drew.
int person_polls(int polls) {
  const std::int64_t before = seen.polls;
  seen.polls += polls;
  if (person.shot_at_poll > before && person.shot_at_poll <= seen.polls) {
    if (person.shot_at_poll != seen.polls) ADD_FAILURE() << "the shot's poll was stepped over";
    take_screenshot();
  }
  while (seen.next < person.keys.size() && person.keys[seen.next].poll != at_wait &&
         person.keys[seen.next].poll <= seen.polls) {
    push_key(Key{static_cast<std::uint8_t>(person.keys[seen.next].key), 0});
    ++seen.next;
  }
  std::int64_t budget = next_budget();
  if (person.shot_at_poll > seen.polls) budget = std::min(budget, person.shot_at_poll - seen.polls);
  if (person.keys_at_their_polls && seen.next < person.keys.size() &&
      person.keys[seen.next].poll > seen.polls) {
    budget = std::min(budget, person.keys[seen.next].poll - seen.polls);
  }
  return static_cast<int>(budget);
}

int status_of(const ProgramExit& exit) { return exit.status; }

// The program run from start-up on the person's face, with the keys given at the start.
void run_with_person(const Person& p, const std::string& start_keys = "") {
  person = p;
  seen = Seen{};
  seen.budget = p.budget_seed;
  reset_screen();
  random_seed = starting_random_seed;
  clear_keys();
  set_face(Face{person_waits, person_polls, true, status_of});
  KeyScript start = parse_key_script(start_keys);
  ASSERT_EQ(start.error, "");
  type_at_start(start.keys, start.end_after);
  ProgramState state;
  try {
    run_program(state);
  } catch (const Shot&) {
    return;
  } catch (const ProgramExit&) {
  }
  ADD_FAILURE() << "the run ended before the screenshot";
}

// The screenshot's script replayed by the picture tool's keyboard.
void expect_replay_is_the_shot(const std::string& name) {
  ASSERT_TRUE(seen.script.has_value());
  const std::string script = *seen.script;
  KeyScript keys = parse_key_script(script);
  ASSERT_EQ(keys.error, "") << script;
  run_scripted(keys.keys, default_max_polls, keys.end_after);
  EXPECT_TRUE(same_picture(screen_picture(), seen.screen, name)) << script;
  EXPECT_EQ(screen_key_script(), script) << "the replay's own script";
}

constexpr const char* endless_go = "2222226+426";

// The keys of the endless cycle's GO, one a wait.
std::vector<TypedKey> typed_at_waits(const std::string& keys, int first_wait = 1) {
  std::vector<TypedKey> typed;
  for (char key : keys) typed.push_back(TypedKey{key, at_wait, first_wait++});
  return typed;
}

struct LogCase {
  const char* name;
  Person person;
  const char* script;  // what the log says, where the test knows it; "" for any
};

std::vector<LogCase> log_cases() {
  std::vector<LogCase> cases;
  // The endless cycle stopped by a key at a poll of the person's clock, answered S at the
  // prompt, and shot in the middle of the drawing that goes on.
  Person interrupted{typed_at_waits(endless_go)};
  interrupted.keys.push_back(TypedKey{'x', 123457});
  interrupted.keys.push_back(TypedKey{'S', at_wait, 12});
  interrupted.shot_at_poll = 200000;
  cases.push_back({"interrupted and continued", interrupted, ""});
  // The same, shot at the prompt: no polls at the end.
  Person at_prompt = interrupted;
  at_prompt.keys.pop_back();
  at_prompt.shot_at_poll = -1;
  at_prompt.shot_at_wait = 12;
  cases.push_back({"shot at the prompt", at_prompt, ""});
  // Two keys at once during drawing: the first taken by a poll, the second by the prompt.
  Person two_at_once{typed_at_waits(endless_go)};
  two_at_once.keys.push_back(TypedKey{'x', 5000});
  two_at_once.keys.push_back(TypedKey{'S', 5000});
  two_at_once.shot_at_poll = 9000;
  two_at_once.budget_seed = 7;
  cases.push_back({"two keys in one poll", two_at_once, ""});
  // The default figure, N at the prompt, the panel: only waits at the end.
  Person stopped{typed_at_waits("886")};
  stopped.keys.push_back(TypedKey{'q', 3000});
  stopped.keys.push_back(TypedKey{'N', at_wait, 4});
  stopped.shot_at_wait = 5;
  stopped.budget_seed = 99;
  cases.push_back({"figure stopped", stopped, ""});
  // Nothing typed at all: the start-up screen's script is empty.
  Person nothing;
  nothing.shot_at_wait = 1;
  cases.push_back({"start-up", nothing, ""});
  return cases;
}

TEST(KeyLog, ReplaysTheScreenItWasTakenFromWhateverTheBudgets) {
  for (const LogCase& c : log_cases()) {
    SCOPED_TRACE(c.name);
    run_with_person(c.person);
    expect_replay_is_the_shot(c.name);
  }
}

TEST(KeyLog, WritesKeysAtWaitsBareAndKeysAtPollsWithThePollsBefore) {
  // Under any budgets, the key typed at poll 123,457 of the drawing is taken by that poll:
  // after 123,456 empty polls since GO's 6.
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    Person p = log_cases()[0].person;
    p.budget_seed = seed;
    p.keys_at_their_polls = true;
    run_with_person(p);
    ASSERT_TRUE(seen.script.has_value());
    EXPECT_EQ(*seen.script, std::string(endless_go) + "<after 123456>xS<after " +
                                std::to_string(200000 - 123457 - 1) + ">");
  }
  run_with_person(log_cases()[4].person);
  EXPECT_EQ(seen.script, std::string());
}

// The keys given at the start are typed as the picture tool types them, and what the
// person typed meanwhile comes after them, in order, once they are done.
TEST(StartKeys, AreTypedAsThePictureToolTypesThemThenThePersonsKeys) {
  Person early;
  early.keys = {TypedKey{'S', 10}, TypedKey{'N', 20}};  // typed while the script draws
  early.shot_at_wait = 1;
  run_with_person(early, std::string(endless_go) + "<after 40000>x");
  ASSERT_TRUE(seen.script.has_value());
  // S answers the prompt at once; N, left waiting, is taken by the next poll.
  EXPECT_EQ(*seen.script, std::string(endless_go) + "<after 40000>xS<after 0>N");
  expect_replay_is_the_shot("start keys then the person's");

  // A script that ends with polls of its own holds the person's keys until that poll.
  Person held;
  held.keys = {TypedKey{'x', 1}};
  held.shot_at_wait = 1;
  run_with_person(held, std::string(endless_go) + "<after 25000>");
  ASSERT_TRUE(seen.script.has_value());
  EXPECT_EQ(*seen.script, std::string(endless_go) + "<after 25000>x");
  expect_replay_is_the_shot("held until the script's end");

  // Nothing typed: the screen is the picture tool's for the script.
  Person idle;
  idle.shot_at_wait = 1;
  run_with_person(idle, "886<after 777>q");
  ASSERT_TRUE(seen.script.has_value());
  EXPECT_EQ(*seen.script, "886<after 777>q");
  ProgramRun tool = run_keys("886<after 777>q");
  EXPECT_EQ(tool.exit.reason, exit_reason::keys_used_up);
  EXPECT_TRUE(same_picture(screen_picture(), seen.screen, "start keys alone"));
  EXPECT_TRUE(start_keys_typed());
}

// Past its bound the log stops growing, and no screen after has a script: a cut one
// would draw another screen.
TEST(KeyLog, StopsAtItsBoundAndThenGivesNoScript) {
  const std::size_t keys = key_log_room / std::string("<code 1>").size() + 10;
  std::vector<ScriptedKey> script(keys, ScriptedKey{Key{1, 0}});
  run_scripted(script);
  EXPECT_TRUE(key_log_full());
  EXPECT_FALSE(screen_key_script().has_value());
  run_scripted(std::vector<ScriptedKey>(keys - 20, ScriptedKey{Key{1, 0}}));
  EXPECT_FALSE(key_log_full()) << "a new run starts a new log";
  ASSERT_TRUE(screen_key_script().has_value());
  EXPECT_EQ(screen_key_script()->size(), (keys - 20) * 8);
}

}  // namespace
