#pragma once
// Arbitrary bytes as the keys of a whole run of vorelint on the in-memory screen, with the
// program's state checked at every key press. Shared by the fuzz target and the tests
// that replay its corpus, so that both judge an input the same way.
//
// The bytes, in order:
//   the first byte b sets the poll limit to 256 + 128 b (256 to 32,896 polls without a
//   key): from b = 188 on, the starting figure (24,276 points) ends by itself;
//   then key after key:
//     0xFF h l  the next key is pressed during drawing, after h * 256 + l polls;
//     0x00 s    a key without a character, with the scan code s;
//     any other byte: the key with that character.
// A run takes at most (keys + 1) * (limit + 1) polls, since every key resets the count:
// the keys are cut so that one input costs at most about polls_per_input polls.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "program/console.h"
#include "faces/memory/memory_face.h"
#include "screen/program_exit.h"
#include "screen/screen.h"
#include "program/renderer.h"

namespace key_stream {

constexpr std::int64_t polls_per_input = 1000000;
constexpr std::uint8_t after_marker = 0xFF;
constexpr std::uint8_t extended_marker = 0x00;

struct Script {
  std::vector<ScriptedKey> keys;
  std::int64_t max_polls = 256;
};

inline Script decode(const std::uint8_t* data, std::size_t size) {
  Script script;
  if (size == 0) return script;
  script.max_polls = 256 + 128 * std::int64_t{data[0]};
  const std::size_t most_keys =
      static_cast<std::size_t>(polls_per_input / (script.max_polls + 1) - 1);
  std::int64_t after = pressed_when_waiting;
  for (std::size_t i = 1; i < size && script.keys.size() < most_keys; ++i) {
    if (data[i] == after_marker) {
      if (i + 2 >= size) break;
      after = std::int64_t{data[i + 1]} * 256 + data[i + 2];
      i += 2;
      continue;
    }
    Key key{data[i], 0};
    if (data[i] == extended_marker) {
      if (i + 1 >= size) break;
      key.scan = data[++i];
    }
    script.keys.push_back(ScriptedKey{key, after});
    after = pressed_when_waiting;
  }
  return script;
}

inline std::string number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  return text;
}

inline bool whole_between(float value, float lowest, float highest) {
  return value >= lowest && value <= highest && value == std::floor(value);
}

// The first rule of the state that does not hold, or the empty text. Valid at every key
// press: in the menu loop, in an editor, at the prompt and between two points.
inline std::string broken_rule(const ProgramState& s) {
  if (!whole_between(s.menu_row, 3, 19) || std::fmod(s.menu_row, 2.0f) != 1) {
    return "menu_row is " + number(s.menu_row) + ", not an odd row from 3 to 19";
  }
  if (!whole_between(s.internal_color, 0, 15)) {
    return "internal_color is " + number(s.internal_color) + ", not a colour 0 to 15";
  }
  if (!whole_between(s.border_color, 0, 15)) {
    return "border_color is " + number(s.border_color) + ", not a colour 0 to 15";
  }
  if (!(s.angle_step >= 0.001f && s.angle_step <= 1)) {
    return "angle_step is " + number(s.angle_step) + ", outside 0.001 to 1";
  }
  if (!(s.focus_distance >= 0 && s.focus_distance <= 500)) {
    return "focus_distance is " + number(s.focus_distance) + ", outside 0 to 500";
  }
  if (!(s.angle_revolution >= 0)) {
    return "angle_revolution is " + number(s.angle_revolution) + ", below 0";
  }
  const bool rnd = s.random_colors == 1 && s.curve_colors_text == ShortText("RND");
  const bool rch = s.random_colors == 0 && s.curve_colors_text == ShortText("RCH");
  if (!rnd && !rch) {
    return "random_colors is " + number(s.random_colors) + " with the text \"" +
           std::string(s.curve_colors_text.view()) + "\"";
  }
  const bool yes = s.endless_cycle == 1 && s.cycle_text == ShortText("YES");
  const bool no = s.endless_cycle == 0 &&
                  (s.cycle_text == ShortText("NO") || s.cycle_text == ShortText("NO "));
  if (!yes && !no) {
    return "endless_cycle is " + number(s.endless_cycle) + " with the text \"" +
           std::string(s.cycle_text.view()) + "\"";
  }
  if (s.go_requested != 0) return "go_requested is " + number(s.go_requested) + " at a key";
  return "";
}

struct Verdict {
  std::string failure;  // empty when every rule held at every key and at the end
  ExitReason reason = exit_reason::end_program;
  std::size_t keys_pressed = 0;
};

inline ProgramState checked_state;
inline Verdict verdict;

inline void check_at_key() {
  ++verdict.keys_pressed;
  if (!verdict.failure.empty()) return;
  std::string broken = broken_rule(checked_state);
  if (!broken.empty()) {
    verdict.failure = "before key " + std::to_string(verdict.keys_pressed) + ": " + broken;
  }
}

// Runs the program from start-up as a new process would find it, as the picture tool does:
// a blank text screen, every field 0, the random source at its start.
inline Verdict run(const std::uint8_t* data, std::size_t size) {
  Script script = decode(data, size);
  reset_screen();
  random_seed = starting_random_seed;
  start_memory_face(std::move(script.keys), script.max_polls);
  checked_state = ProgramState{};
  verdict = Verdict{};
  observe_pressed_keys(check_at_key);
  try {
    run_program(checked_state);
  } catch (const ProgramExit& exit) {
    verdict.reason = exit.reason;
  }
  observe_pressed_keys(nullptr);
  if (verdict.failure.empty()) {
    std::string broken = broken_rule(checked_state);
    if (!broken.empty()) verdict.failure = "at the end of the run: " + broken;
  }
  if (verdict.failure.empty() && verdict.reason == exit_reason::error_stop) {
    verdict.failure = "a service was given a value out of its range (Illegal function call)";
  }
  return verdict;
}

}  // namespace key_stream
