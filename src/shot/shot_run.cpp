#include "shot/shot_run.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "program/console.h"
#include "program/drawing_threads.h"
#include "screen/picture.h"
#include "files/quoted.h"
#include "screen/key_log.h"
#include "screen/screen.h"
#include "files/standard_output.h"
#include "program/renderer.h"
#include "files/key_script.h"
#include "files/picture_keys.h"
#include "files/png_file.h"
#include "files/replaced_file.h"
#include "shot/shot_animation.h"
#include "shot/state_report.h"

ProgramRun run_scripted(std::vector<ScriptedKey> keys, std::int64_t max_polls,
                        std::int64_t end_after) {
  reset_screen();
  random_seed = starting_random_seed;
  start_memory_face(std::move(keys), max_polls, end_after);
  ProgramRun run{ProgramExit{0, exit_reason::end_program}, ProgramState{}, 0};
  try {
    run_program(run.state);
  } catch (const ProgramExit& exit) {
    run.exit = exit;
  }
  run.random_seed = random_seed;
  return run;
}

namespace {

constexpr const char* usage =
    "usage: vorelint-shot [--state] [--max-polls N] [--threads N]\n"
    "                     [--gif OUT.gif [--frame-every N]] (KEYS | --replay PICTURE) OUT.png\n"
    "                     | --help | --version\n"
    "Runs vorelint from start-up with the keys of KEYS and writes the screen to OUT.png,\n"
    "with KEYS as the program took them inside (the picture's keys).\n"
    "KEYS: each character is one key press (a non-ASCII character gives its code page 437\n"
    "byte); <lt> is '<'; <enter> <esc> <space> <tab> <bs>;\n"
    "<up> <down> <left> <right> <home> <end> <pgup> <pgdn> <ins> <del> <f1>...<f12>;\n"
    "<code N> the character N, <scan N> the key without a character of scan code N;\n"
    "<after N> makes the next key a press during drawing, taken by poll N + 1; at the end,\n"
    "it ends the run at poll N + 1 after the last key.\n"
    "--replay PICTURE  the keys that a PNG or GIF file of vorelint or vorelint-shot\n"
    "              carries: OUT.png is that picture again (the poll limit is then at least\n"
    "              the longest <after N> of its keys)\n"
    "--state       print the program's state after the picture\n"
    "--max-polls N stop with status 3 after more than N polls with no key (default 100000000)\n"
    "--threads N   draw with N threads, 1 to 64 (default: one a processor); the picture and\n"
    "              the state are the same with any number\n"
    "--gif OUT.gif also write the run as an animated GIF: a frame at every key, every N\n"
    "              polls while drawing, and the screen at the end, which OUT.png shows\n"
    "--frame-every N  the polls from one frame to the next while drawing (default 2000);\n"
    "              each frame adds 24 bytes or more: 1 on a long run writes gigabytes\n"
    "Exit status: 0 done, 1 the program stopped with an error, 2 bad command line or keys\n"
    "(also a picture without keys or with damaged ones),\n"
    "3 the poll limit was reached, 4 the picture could not be written.\n";

int usage_error(const std::string& message) {
  std::fprintf(stderr, "vorelint-shot: %s\n%s", message.c_str(), usage);
  return 2;
}

// The value of the option at argv[i], moving i past it; nullptr when it has none.
const char* option_value(int argc, char** argv, int& i) {
  if (i + 1 == argc) return nullptr;
  return argv[++i];
}

bool parse_count(std::string_view text, std::int64_t& count) {
  if (text.empty() || text.size() > 18) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count >= 0;
}

// A picture to replay that holds no keys, or damaged ones: bad input, as bad KEYS are.
int keys_error(const std::string& error) {
  std::fprintf(stderr, "vorelint-shot: --replay: %s\n", error.c_str());
  return 2;
}

int write_error(const std::string& error) {
  std::fprintf(stderr, "vorelint-shot: %s\n", error.c_str());
  return 4;
}

int status_of(const ProgramExit& exit) {
  if (exit.reason == exit_reason::error_stop) return 1;
  if (exit.reason == exit_reason::poll_limit) return 3;
  return 0;
}

}  // namespace

int picture_tool(int argc, char** argv) {
  set_drawing_threads(processor_threads());
  bool report_state = false;
  std::int64_t max_polls = default_max_polls;
  std::int64_t frame_every = 0;
  bool max_polls_given = false;
  const char* gif = nullptr;
  const char* replay = nullptr;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(usage, stdout);
      return close_standard_output("vorelint-shot");
    } else if (argument == "--version") {
      std::puts("vorelint-shot " VORELINT_VERSION);
      return close_standard_output("vorelint-shot");
    } else if (argument == "--state") {
      report_state = true;
    } else if (argument == "--max-polls") {
      const char* value = option_value(argc, argv, i);
      if (!value || !parse_count(value, max_polls)) {
        return usage_error("--max-polls needs a whole number");
      }
      max_polls_given = true;
    } else if (argument == "--replay") {
      replay = option_value(argc, argv, i);
      if (!replay || !*replay) return usage_error("--replay needs the name of a PNG or GIF file");
    } else if (argument == "--threads") {
      const char* value = option_value(argc, argv, i);
      std::int64_t threads = 0;
      if (!value || !parse_count(value, threads) || threads < 1 || threads > max_drawing_threads) {
        return usage_error("--threads needs a whole number from 1 to 64");
      }
      set_drawing_threads(static_cast<int>(threads));
    } else if (argument == "--gif") {
      gif = option_value(argc, argv, i);
      if (!gif || !*gif) return usage_error("--gif needs the name of the GIF file");
    } else if (argument == "--frame-every") {
      const char* value = option_value(argc, argv, i);
      if (!value || !parse_count(value, frame_every) || frame_every == 0) {
        return usage_error("--frame-every needs a whole number of polls, 1 or more");
      }
    } else if (argument == "--") {
      for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
    } else if (argument.size() > 2 && argument.substr(0, 2) == "--") {
      return usage_error("unknown option " + quoted(argument, quoted_most));
    } else {
      operands.emplace_back(argument);
    }
  }
  if (replay && operands.size() != 1) return usage_error("expected OUT.png after --replay PICTURE");
  if (!replay && operands.size() != 2) return usage_error("expected KEYS and OUT.png");
  if (frame_every != 0 && !gif) return usage_error("--frame-every is for --gif");
  std::string keys_text = replay ? "" : operands[0];
  std::string error;
  if (replay && !read_picture_keys(replay, keys_text, error)) return keys_error(error);
  KeyScript script = parse_key_script(keys_text);
  if (!script.error.empty()) {
    if (replay) {
      return keys_error("bad keys in " + quoted(replay, quoted_path_most) + " (its \"" +
                        keys_keyword + "\"): " + script.error);
    }
    return usage_error("bad KEYS: " + script.error);
  }
  if (replay && !max_polls_given) max_polls = std::max(max_polls, longest_after(script));
  const std::string& out = operands.back();

  if (gif && same_file_named(gif, out)) {
    return usage_error("--gif " + quoted(gif, quoted_path_most) + " and the picture are the same file");
  }
  // Found out now, not after a long run.
  remove_temporaries_on_signals();
  if (!can_replace(out, error) ||
      (gif && !begin_shot_animation(gif, frame_every ? frame_every : default_frame_every, error))) {
    return write_error(error);
  }
  ProgramRun run = run_scripted(std::move(script.keys), max_polls, script.end_after);
  if (run.exit.reason == exit_reason::poll_limit) {
    std::fprintf(stderr, "vorelint-shot: more than %lld polls with no key; stopped\n",
                 static_cast<long long>(max_polls));
  }
  if (key_log_full()) {
    std::fprintf(stderr, "vorelint-shot: the keys are longer than a picture holds (%zu bytes "
                 "of script): the picture carries none\n", key_log_room);
  }
  if (gif && !finish_shot_animation(error)) return write_error(error);
  if (!write_png(out, screen_picture(), error, screen_key_script())) return write_error(error);
  if (report_state) std::fputs(state_report(run.state, run.random_seed).c_str(), stdout);
  if (close_standard_output("vorelint-shot") != 0) return 1;
  return status_of(run.exit);
}
