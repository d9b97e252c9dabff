// The window's keys on SDL's dummy video driver: a burst of typed keys larger than the
// key queue reaches the program whole and in order, since the window leaves the events
// in SDL's own queue while the key queue is full.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screen/current_face.h"
#include "screen/keyboard.h"
#include "screen/program_exit.h"
#include "screen/screen.h"
#include "screen/services.h"
#include "faces/window/window_face.h"
#include "support/scoped_variable.h"

namespace {

void type_text(const char* text) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  SDL_strlcpy(event.text.text, text, sizeof event.text.text);
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(WindowFace, KeepsEveryKeyOfABurstLargerThanTheKeyQueue) {
  ScopedVariable driver("SDL_VIDEODRIVER", "dummy");
  reset_screen();
  clear_keys();
  static FaceCommon common;  // the window's calls reach it after the test
  ASSERT_TRUE(open_window(common));
  // Ten thousand presses, each of them a text event of one key, and some events of many
  // keys (as an input method gives them): the digits in order, so a lost or doubled key
  // shows.
  std::string typed;
  for (int i = 0; i < 10000; ++i) {
    const std::string text =
        i % 1000 == 999 ? "0123456789abcdefghijklmnopqrstu" : std::string(1, char('0' + i % 10));
    type_text(text.c_str());
    typed += text;
  }
  // Taken as the drawing takes them, by a poll after every point, for ten seconds at most.
  std::string read;
  const Uint64 give_up = SDL_GetTicks64() + 10000;
  while (read.size() < typed.size() && SDL_GetTicks64() < give_up) read += poll_key().view();
  const auto differ = std::mismatch(read.begin(), read.end(), typed.begin(), typed.end());
  EXPECT_EQ(read.size(), typed.size());
  EXPECT_TRUE(read == typed) << "the keys differ from key " << differ.first - read.begin();
  EXPECT_TRUE(poll_key().empty());
  current_face.finish(ProgramExit{0, exit_reason::window_closed});
}

}  // namespace
