#include "shot/shot_run.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "program/console.h"
#include "program/drawing_threads.h"
#include "screen/picture.h"
#include "screen/quoted.h"
#include "screen/key_log.h"
#include "screen/screen.h"
#include "files/standard_output.h"
#include "program/renderer.h"
#include "screen/key_script.h"
#include "files/picture_keys.h"
#include "files/gif_file.h"
#include "files/png_file.h"
#include "files/file_destination.h"
#include "files/replaced_file.h"
#include "files/temporaries.h"
#include "shot/shot_animation.h"
#include "shot/shot_options.h"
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

int usage_error(const std::string& message) {
  std::fprintf(stderr, "vorelint-shot: %s\n%s", message.c_str(), shot_usage);
  return 2;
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

namespace {

// The keys to run: KEYS, or those the picture of --replay carries; false with the exit
// status when there are none or they are bad.
bool load_keys(ShotOptions& options, KeyScript& script, int& status) {
  std::string error;
  const bool replay = !options.replay.empty();
  if (replay && !read_picture_keys(options.replay, options.keys, error)) {
    status = keys_error(error);
    return false;
  }
  script = parse_key_script(options.keys);
  if (script.error.empty()) {
    if (replay && !options.max_polls_given) options.max_polls = replay_poll_limit(longest_after(script));
    return true;
  }
  status = replay ? keys_error("bad keys in " + quoted(options.replay, quoted_path_most) +
                               " (its \"" + keys_keyword + "\"): " + script.error)
                  : usage_error("bad KEYS: " + script.error);
  return false;
}

// Found out before the run, not after a long one: outputs that cannot be written.
int check_outputs(const ShotOptions& options) {
  const std::string& gif = options.gif;
  if (!gif.empty() && same_file_named(gif, options.out)) {
    return usage_error("--gif " + quoted(gif, quoted_path_most) + " and the picture are the same file");
  }
  // Asked of a build that cannot make it: as bad a command line as an unknown option.
  if (!gif.empty() && !animations_made()) {
    std::fprintf(stderr, "vorelint-shot: --gif: animations are made by the native vorelint-shot only\n");
    return 2;
  }
  remove_temporaries_on_signals();
  std::string error;
  const std::int64_t frame_every = options.frame_every ? options.frame_every : default_frame_every;
  if (!can_replace(options.out, error) ||
      (!gif.empty() && !begin_shot_animation(gif, frame_every, error))) {
    return write_error(error);
  }
  return 0;
}

void tell_of_run(const ProgramRun& run, const ShotOptions& options, std::int64_t longest) {
  if (run.exit.reason == exit_reason::poll_limit) {
    std::fprintf(stderr, "vorelint-shot: more than %lld polls with no key; stopped\n",
                 static_cast<long long>(options.max_polls));
    // A replay whose keys wait longer than it waits by itself.
    if (!options.replay.empty() && !options.max_polls_given && longest > options.max_polls) {
      std::fprintf(stderr, "vorelint-shot: the keys of %s wait up to %lld polls for a key: "
                   "--max-polls %lld replays them whole\n",
                   quoted(options.replay, quoted_path_most).c_str(), static_cast<long long>(longest),
                   static_cast<long long>(longest));
    }
  }
  if (key_log_full()) {
    std::fprintf(stderr, "vorelint-shot: the keys are longer than a picture holds (%zu bytes "
                 "of script): the picture carries none\n", key_log_room);
  }
}

}  // namespace

int picture_tool(int argc, char** argv) {
  hold_closed_standard_output();
  ShotOptions options;
  std::string error;
  if (!read_shot_options(argc, argv, options, error)) return usage_error(error);
  if (options.help || options.version) {
    return write_standard_output("vorelint-shot",
                                 options.help ? shot_usage : "vorelint-shot " VORELINT_VERSION "\n");
  }
  set_drawing_threads(options.threads ? options.threads : processor_threads());
  KeyScript script;
  int status = 0;
  if (!load_keys(options, script, status)) return status;
  if ((status = check_outputs(options)) != 0) return status;

  const std::int64_t longest = longest_after(script);
  ProgramRun run = run_scripted(std::move(script.keys), options.max_polls, script.end_after);
  tell_of_run(run, options, longest);
  if (!options.gif.empty() && !finish_shot_animation(error)) return write_error(error);
  if (!write_png(options.out, screen_picture(), error, screen_key_script())) {
    return write_error(error);
  }
  if (options.report_state) {
    status = write_standard_output("vorelint-shot", state_report(run.state, run.random_seed));
    if (status != 0) return status;
  }
  return status_of(run.exit);
}
