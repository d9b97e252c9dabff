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
#include "files/video_file.h"
#include "faces/memory/memory_face.h"
#include "shot/shot_animation.h"
#include "shot/shot_drawing.h"
#include "shot/shot_options.h"
#include "shot/shot_progress.h"
#include "shot/shot_replot.h"
#include "shot/shot_video.h"
#include "shot/state_report.h"

ProgramRun run_scripted(std::vector<ScriptedKey> keys, std::int64_t max_polls,
                        std::int64_t end_after) {
  start_as_new();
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
int keys_error(const ShotOptions& options, const std::string& error) {
  std::fprintf(stderr, "vorelint-shot: %s: %s\n", options.describe ? "--describe" : "--replay", error.c_str());
  return 2;
}

int write_error(const std::string& error) {
  std::fprintf(stderr, "vorelint-shot: %s\n", error.c_str());
  return 4;
}

// Goes by the reason for the end and not by exit.status. A reason other than these two counts as
// success.
int status_of(const ProgramExit& exit) {
  if (exit.reason == exit_reason::error_stop) return 1;
  if (exit.reason == exit_reason::poll_limit) return 3;
  return 0;
}

}  // namespace

namespace {

// The keys to run: KEYS, or those the picture of --replay carries (and its drawing
// options, where the command line gives none); false with the exit status when there are
// none or they are bad.
bool load_keys(ShotOptions& options, KeyScript& script, int& status) {
  std::string error, drawing;
  const bool replay = !options.replay.empty();
  if (replay && !read_picture_keys(options.replay, options.keys, error, &drawing)) {
    status = keys_error(options, error);
    return false;
  }
  DrawingWords words;
  if (!drawing_words_of(drawing, words)) {
    status = keys_error(options, quoted(options.replay, quoted_path_most) + ": its drawing options (\"" +
                        drawing_keyword + "\") are none of vorelint-shot's: " + quoted(drawing, quoted_most));
    return false;
  }
  if (options.drawing.empty()) options.drawing = words;
  script = parse_key_script(options.keys);
  if (script.error.empty()) {
    if (replay && !options.max_polls_given) options.max_polls = replay_poll_limit(longest_after(script));
    return true;
  }
  status = replay ? keys_error(options, "bad keys in " + quoted(options.replay, quoted_path_most) +
                               " (its \"" + keys_keyword + "\"): " + script.error)
                  : usage_error("bad KEYS: " + script.error);
  return false;
}

ShotVideoOptions video_options(const ShotOptions& options) {
  ShotVideoOptions video;
  video.path = options.video;
  if (options.video_format.empty()) video_format_of(options.video, video.settings.format);
  else video_format_of("." + options.video_format, video.settings.format);
  video.settings.scale = options.scale;
  video.settings.lossless = options.lossless;
  video.timing.fps = options.fps ? options.fps : default_video_fps;
  // A number of its own, not the processors' nor --threads', so that a video is the same
  // on any machine and with any number of drawing threads.
  video.settings.threads = 4;
  if (options.speed_milli) video.timing.speed_milli = options.speed_milli;
  if (options.hold_ms >= 0) video.timing.hold_ms = options.hold_ms;
  return video;
}

// Two outputs of one name would write over each other.
std::string same_files(const ShotOptions& options) {
  const std::string& gif = options.gif;
  const std::string& video = options.video;
  if (!gif.empty() && same_file_named(gif, options.out)) {
    return "--gif " + quoted(gif, quoted_path_most) + " and the picture are the same file";
  }
  if (!video.empty() && same_file_named(video, options.out)) {
    return "--video " + quoted(video, quoted_path_most) + " and the picture are the same file";
  }
  if (!video.empty() && !gif.empty() && same_file_named(video, gif)) {
    return "--video " + quoted(video, quoted_path_most) + " and --gif are the same file";
  }
  return "";
}

// Found out before the run, not after a long one: outputs that cannot be written.
int check_outputs(const ShotOptions& options, const DrawingChoice& drawing) {
  const std::string same = same_files(options);
  if (!same.empty()) return usage_error(same);
  // Asked of a build that cannot make it: as bad a command line as an unknown option.
  const char* unmade = !options.gif.empty() && !animations_made() ? "--gif: animations"
                       : !options.video.empty() && !videos_made() ? "--video: videos"
                       : drawing.replot && !replots_made()        ? "re-plots (another size or style, SVG, PDF)"
                                                                   : nullptr;
  if (unmade) {
    std::fprintf(stderr, "vorelint-shot: %s are made by the native vorelint-shot only\n", unmade);
    return 2;
  }
  remove_temporaries_on_signals();
  std::string error;
  if (!can_replace(options.out, error) || (!options.gif.empty() && !can_replace(options.gif, error)) ||
      (!options.video.empty() && !can_replace(options.video, error))) {
    return write_error(error);
  }
  return 0;
}

// The animations begin to take their frames of the run about to start.
int begin_outputs(const ShotOptions& options) {
  std::string error;
  const std::int64_t frame_every = options.frame_every ? options.frame_every : default_frame_every;
  if (!options.gif.empty() && !begin_shot_animation(options.gif, frame_every, error)) {
    return write_error(error);
  }
  if (!options.video.empty() && !begin_shot_video(video_options(options), error)) {
    if (!options.gif.empty()) abandon_shot_animation();
    return write_error(error);
  }
  return 0;
}

// Where a person watches standard error, the bar of a video's frames needs their number:
// a run without them first counts the polls (the drawing is quick beside the encoding).
void start_video_progress(const ShotOptions& options, const KeyScript& script) {
  if (options.video.empty() || !progress_seen()) return;
  run_scripted(script.keys, options.max_polls, script.end_after);
  start_progress(quoted(options.video, quoted_path_most),
                 video_frame_count(memory_polls(), video_options(options).timing));
}

// The animations, then the picture; 0 or the status of a failure.
int write_outputs(const ShotOptions& options, ShotReplot& replot) {
  std::string error;
  if (!options.gif.empty() && !finish_shot_animation(error)) {
    if (!options.video.empty()) abandon_shot_video();
    return write_error(error);
  }
  if (!options.video.empty() && !finish_shot_video(error)) return write_error(error);
  if (!write_shot_picture(replot, options.out, error)) return write_error(error);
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

namespace {

// --describe: the words for the screen the picture's keys leave, and no picture.
int describe_picture(const ShotOptions& options, KeyScript script) {
  const std::int64_t longest = longest_after(script);
  const ProgramRun run = run_scripted(std::move(script.keys), options.max_polls, script.end_after);
  tell_of_run(run, options, longest);
  std::string text = screen_description() + "\n";
  if (options.report_state) text += state_report(run.state, run.random_seed);
  const int status = write_standard_output("vorelint-shot", text);
  return status != 0 ? status : status_of(run.exit);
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
  set_drawing_threads(options.threads ? options.threads : default_drawing_threads());
  KeyScript script;
  int status = 0;
  if (!load_keys(options, script, status)) return status;
  if (options.describe) return describe_picture(options, std::move(script));
  DrawingChoice drawing;
  if (!choose_drawing(options.out, options.drawing, drawing, error)) return usage_error(error);
  if ((status = check_outputs(options, drawing)) != 0) return status;
  start_video_progress(options, script);
  if ((status = begin_outputs(options)) != 0) return status;

  const std::int64_t longest = longest_after(script);
  ShotReplot replot;
  begin_shot_replot(replot, drawing);
  ProgramRun run = run_scripted(std::move(script.keys), options.max_polls, script.end_after);
  end_shot_replot(replot);
  const int written = write_outputs(options, replot);
  end_progress();
  tell_of_run(run, options, longest);
  if (written != 0) return written;
  if (options.report_state) {
    status = write_standard_output("vorelint-shot", state_report(run.state, run.random_seed));
    if (status != 0) return status;
  }
  return status_of(run.exit);
}
