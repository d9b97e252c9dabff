// Reading keys through the queue, fed by the scripted memory keyboard: read_key waits,
// poll_key never does, and a key "after N polls" comes with poll N + 1.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screen/keyboard.h"
#include "faces/memory/memory_face.h"
#include "screen/program_exit.h"
#include "screen/services.h"

namespace {

ScriptedKey waiting(unsigned char code, std::uint8_t scan = 0) { return {Key{code, scan}}; }
ScriptedKey after(std::int64_t polls, unsigned char code, std::uint8_t scan = 0) {
  return {Key{code, scan}, polls};
}

// The default limit lies far above the polls that a test here makes, so a run ends by the limit
// just where a test passes its own.
void start(std::vector<ScriptedKey> script, std::int64_t max_polls = 1000000) {
  start_memory_face(std::move(script), max_polls);
}

// The copy keeps zero characters, so a key of code 0 gives a text of length 1 that differs from
// the empty text.
std::string text(const ShortText& key) { return std::string(key.view()); }

// The number of the poll that first gives a key, counting from 1; 0 if none does in limit.
int polls_until_key(int limit) {
  // The poll that finds a key also takes it from the queue, so a later poll or read goes on with
  // the key after it.
  for (int poll = 1; poll <= limit; ++poll) {
    if (!poll_key().empty()) return poll;
  }
  return 0;
}

// The call ends the run with the status and the reason.
template <typename Call>
::testing::AssertionResult ends_the_run(Call call, int status, ExitReason reason) {
  try {
    call();
  } catch (const ProgramExit& exit) {
    if (exit.status == status && exit.reason == reason) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "ended with status " << exit.status << ", reason "
                                         << exit.reason;
  }
  return ::testing::AssertionFailure() << "returned without ending the run";
}

TEST(ReadKey, GivesOneCharacterAndCodeZeroForAKeyWithout) {
  // The up arrow and scan code 59 both read as code 0: read_key leaves the scan code out, so its
  // caller cannot tell them apart.
  start({waiting('a'), waiting(0, scan_code::up), waiting(0, 59), waiting(0xEA)});
  EXPECT_EQ(text(read_key()), "a");
  EXPECT_EQ(text(read_key()), std::string(1, '\0'));
  EXPECT_EQ(text(read_key()), std::string(1, '\0'));
  EXPECT_EQ(text(read_key()), "\xEA");
}

TEST(ReadKey, EndsTheRunWhenTheScriptIsUsedUp) {
  start({waiting('x')});
  read_key();
  EXPECT_TRUE(ends_the_run([] { read_key(); }, 0, exit_reason::keys_used_up))
      << "with no key left";
}

TEST(ReadKey, TakesKeysInTheOrderTheyWerePressed) {
  start({});
  // With an empty script, the pushed keys must be taken before read_key turns to the script, or
  // the first read would end the run.
  for (unsigned char c : {'8', '2', '6'}) push_key(Key{c, 0});
  EXPECT_EQ(text(read_key()), "8");
  EXPECT_EQ(text(read_key()), "2");
  EXPECT_EQ(text(read_key()), "6");
  EXPECT_FALSE(key_waiting());
}

TEST(PollKey, GivesTheEmptyTextWhenNoKeyWaits) {
  start({});
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(poll_key().empty());
}

TEST(PollKey, GivesCodeZeroAndTheScanCodeForAKeyWithoutACharacter) {
  start({after(0, 0, function_key_scan(1)), after(0, 0, scan_code::del), after(0, 'n')});
  // The length 2 is needed: without it the string would end at the leading zero. The second
  // character is the scan code itself, ';' being 59 and 'S' 83.
  EXPECT_EQ(text(poll_key()), std::string("\0;", 2));  // F1: scan code 59
  EXPECT_EQ(text(poll_key()), std::string("\0S", 2));  // Del: scan code 83
  EXPECT_EQ(text(poll_key()), "n");
}

TEST(PollKey, NeverSeesAKeyPressedOnlyWhenTheProgramWaits) {
  start({waiting('q')});
  EXPECT_EQ(polls_until_key(500), 0);
  EXPECT_EQ(text(read_key()), "q");
}

class KeyAfterPolls : public ::testing::TestWithParam<int> {};

TEST_P(KeyAfterPolls, ComesWithPollNPlusOneExactly) {
  int n = GetParam();
  start({after(n, 'k')});
  EXPECT_EQ(polls_until_key(n + 5), n + 1);
}

TEST_P(KeyAfterPolls, CountsFromTheKeyBefore) {
  int n = GetParam();
  start({after(3, 'a'), after(n, 'b')});
  // 'a' takes poll 4 and the count starts again there. With n = 7, polls 5 to 11 are empty and 'b'
  // comes with poll 12.
  EXPECT_EQ(polls_until_key(10), 4);
  for (int poll = 1; poll <= n; ++poll) ASSERT_TRUE(poll_key().empty()) << "poll " << poll;
  EXPECT_EQ(text(poll_key()), "b");
}

TEST_P(KeyAfterPolls, ComesAtOnceWhenTheProgramWaitsFirst) {
  int n = GetParam();
  start({after(n, 'k'), after(2, 'm')});
  EXPECT_EQ(text(read_key()), "k");
  // The next key counts its polls from this one.
  EXPECT_EQ(polls_until_key(10), 3);
}

INSTANTIATE_TEST_SUITE_P(Counts, KeyAfterPolls, ::testing::Values(0, 1, 2, 7, 100));

TEST(PollLimit, StopsWithStatusThreeOnThePollAfterTheLimit) {
  start({}, 5);
  for (int poll = 1; poll <= 5; ++poll) ASSERT_NO_THROW(poll_key()) << "poll " << poll;
  EXPECT_TRUE(ends_the_run([] { poll_key(); }, 3, exit_reason::poll_limit))
      << "on the poll after the limit";
}

TEST(PollLimit, CountsOnlyPollsSinceTheLastKey) {
  start({after(4, 'a'), after(100, 'b')}, 5);
  // 'a' comes with poll 5, still within the limit, and sets the count back. Five more polls are
  // allowed, and the sixth ends the run although 'b' is still to come.
  EXPECT_EQ(polls_until_key(10), 5);
  for (int poll = 1; poll <= 5; ++poll) ASSERT_NO_THROW(poll_key()) << "poll " << poll;
  EXPECT_THROW(poll_key(), ProgramExit);
}

TEST(PollLimit, AppliesWhileAWaitingKeyIsNext) {
  // A key meant for a wait does not hold off the limit, so a loop that just polls for it still
  // ends.
  start({waiting('x')}, 5);
  for (int poll = 1; poll <= 5; ++poll) ASSERT_NO_THROW(poll_key()) << "poll " << poll;
  EXPECT_THROW(poll_key(), ProgramExit);
}

}  // namespace
