/*
 * Gathers the pictures of a run into one GIF, on a clock of its own in milliseconds. Beginning
 * resets that clock and hooks two callbacks, one for keys and one for polls, which add the picture
 * of the moment and move the clock on. Finishing or abandoning unhooks both before it closes the
 * animation.
 */
#include "shot/shot_animation.h"

#include "faces/memory/memory_face.h"
#include "files/gif_file.h"
#include "screen/picture.h"

namespace {

constexpr std::int64_t awaited_key_ms = 500;
constexpr std::int64_t drawing_ms = 40;
constexpr std::int64_t last_ms = 3000;

GifAnimation animation;
std::int64_t next_at = 0;  // when the next frame starts, in milliseconds

void take_frame(std::int64_t shown_for) {
  // The frame starts where the one before it ended: a first frame at an awaited key starts at 0,
  // the next at 500, and after a drawing frame at 540.
  add_frame(animation, shown_picture().colors.data(), next_at);
  next_at += shown_for;
}

void frame_at_key() { take_frame(key_was_awaited() ? awaited_key_ms : drawing_ms); }
void frame_at_poll() { take_frame(drawing_ms); }

}  // namespace

bool begin_shot_animation(const std::string& path, std::int64_t every, std::string& error) {
  if (!begin_animation(animation, path, false, error)) return false;
  next_at = 0;
  observe_pressed_keys(frame_at_key);
  observe_polls(every, frame_at_poll);
  return true;
}

bool finish_shot_animation(std::string& error) {
  observe_pressed_keys(nullptr);
  observe_polls(0, nullptr);
  take_frame(last_ms);
  // After the last frame next_at is the end of the whole animation.
  return finish_animation(animation, next_at, error, screen_key_script());
}

void abandon_shot_animation() {
  observe_pressed_keys(nullptr);
  observe_polls(0, nullptr);
  abandon_animation(animation);
}
