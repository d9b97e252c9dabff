/*
 * Reads the command line of the picture tool into ShotOptions. read_shot_options walks the
 * arguments once, sending options with a value to take_value and flags to take_flag and collecting
 * the rest as operands; check_operands then judges what depends on several options together, since
 * they may come in any order. Errors travel as message strings, where an empty one means success.
 * Fields keep their initial values as the mark of "not given", so the later checks can tell an
 * option left out from one that was set.
 */
#include "shot/shot_options.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "files/video_file.h"
#include "screen/quoted.h"
#include "program/drawing_threads.h"
#include "shot/shot_drawing.h"

// The ranges and defaults in this text are written out by hand, as are those in the messages of
// take_value. Whoever changes a limit must change them here as well.
const char* const shot_usage =
    "usage: vorelint-shot [--state] [--max-polls N] [--threads N]\n"
    "                     [--gif OUT.gif [--frame-every N]]\n"
    "                     [--video OUT [--fps N] [--speed N] [--hold SECONDS]\n"
    "                      [--lossless] [--video-format F]] [DRAWING] KEYS OUT\n"
    "       vorelint-shot [options] --replay PICTURE OUT\n"
    "       vorelint-shot [--max-polls N] [--threads N] --describe PICTURE\n"
    "       vorelint-shot --help | --version\n"
    "Runs vorelint from start-up with the keys of KEYS, on no screen, and writes the\n"
    "screen as it stands at the end to OUT (.png, .svg or .pdf; a name without an\n"
    "extension is a PNG file), with the keys the program took.\n"
    "KEYS: each character is one key press (a non-ASCII one gives its code page 437\n"
    "byte); <lt> is '<'; <enter> <esc> <space> <tab> <bs>; <up> <down> <left>\n"
    "<right> <home> <end> <pgup> <pgdn> <ins> <del> <f1>...<f12>; <code N> the\n"
    "character N; <scan N> the key without a character of scan code N; <after N>\n"
    "makes the next key a press during drawing, taken by poll N + 1; at the end, it\n"
    "ends the run at poll N + 1 after the last key.\n"
    "  --replay PICTURE  the keys that a PNG, GIF, SVG, PDF, WebM or MP4 file of\n"
    "                    vorelint or of vorelint-shot carries (a pipe or /dev/stdin\n"
    "                    will do): OUT is that picture again, at its size and in its\n"
    "                    style unless DRAWING says otherwise (the poll limit then\n"
    "                    the longest <after N> of its keys, from the default up to\n"
    "                    10000000000; --max-polls sets it)\n"
    "  --describe PICTURE  print what the picture shows, in words (its PNG\n"
    "                    Description): the parameters and how far the figure went,\n"
    "                    from its keys run again; no OUT.png\n"
    "  --state           print the program's state after the picture\n"
    "  --max-polls N     stop with status 3 after more than N polls with no key\n"
    "                    (default 100000000)\n"
    "  --threads N       draw with N threads, 1 to 64 (default: one a processor, up\n"
    "                    to 8): the picture and the state are the same with any\n"
    "                    number\n"
    "  --gif OUT.gif     also write the run as an animated GIF: a frame at every\n"
    "                    key, every N polls while drawing, and the screen at the end\n"
    "  --frame-every N   the polls from one frame to the next while drawing (default\n"
    "                    2000); each frame adds 24 bytes or more: 1 on a long run\n"
    "                    writes gigabytes\n"
    "  --video OUT       also write the run as a video, by OUT's extension: .webm\n"
    "                    (VP9), .mp4 (H.264), .apng or .png (animated PNG); the\n"
    "                    drawing at --speed, a wait for a key taking no time, then\n"
    "                    the last screen, which OUT shows\n"
    "  --fps N           frames a second, 1 to 240 (default 30)\n"
    "  --speed N         points drawn a second of video, 0.001 to 1000000000\n"
    "                    (default 10000)\n"
    "  --hold SECONDS    how long the last screen shows, 0 to 3600 (default 2)\n"
    "  --lossless        a .webm video in VP9's lossless RGB\n"
    "  --video-format F  webm, mp4 or apng: the format of a video whose name has no\n"
    "                    such extension (/dev/stdout, a FIFO)\n"
    "DRAWING (by default OUT is the screen itself, 640x480):\n"
    "  --size WxH        OUT's size in pixels, from the screen's up to 16384x12288:\n"
    "                    the screen at the largest scale that fits, in the middle\n"
    "  --scale K         K times the screen's size, any K from 1; with --video, the\n"
    "                    video's instead, each screen pixel K x K pixels, K a whole\n"
    "                    number from 1 to 8 (the video's default: 1; 2 for .mp4,\n"
    "                    whose colours are kept for 2 x 2 pixels)\n"
    "  --style pixels    the screen enlarged by whole steps, as the window shows it\n"
    "                    (the default)\n"
    "  --style points    the figure re-plotted: every point at its own position, the\n"
    "                    curves true curves, the text in the font enlarged\n"
    "  --dot D           points: each point a mark of D screen pixels (default 1)\n"
    "  --mark square|circle  points: the marks' shape (default square)\n"
    "  --rays            points: each ray a line through its points of each colour\n"
    "  --figure-only     the framed figure alone, without the panel\n"
    "Exit status: 0 done, 1 the program stopped with \"Illegal function call\", 2 a\n"
    "bad command line or input (bad keys, a picture without keys or with damaged\n"
    "ones), 3 the poll limit was reached, 4 an output could not be written (the\n"
    "picture, the GIF, the video, standard output).\n"
    "More: man vorelint-shot, or in the source folder\n"
    "man -l build/man/vorelint-shot.1.\n";

std::int64_t replay_poll_limit(std::int64_t longest) {
  // The default is the floor and replay_poll_bound the ceiling: a short wait still gets the
  // default limit, and a huge one taken from a file cannot stretch the run past the bound. clamp
  // needs the floor not to exceed the ceiling.
  return std::clamp(longest, default_max_polls, replay_poll_bound);
}

namespace {

// A number with at most three decimals, in thousandths: "12.5" is 12500.
bool parse_thousandths(std::string_view text, std::int64_t& thousandths) {
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
  // Digits are needed on both sides of a point, so ".5" and "12." are refused, as are signs and a
  // second point. Twelve whole digits with three decimals give at most fifteen digits, which fit
  // the 64 bits.
  if (whole.empty() || whole.size() > 12 || fraction.size() > 3 ||
      (point != std::string_view::npos && fraction.empty()) ||
      whole.find_first_not_of("0123456789") != std::string_view::npos ||
      fraction.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  thousandths = 0;
  for (char digit : whole) thousandths = thousandths * 10 + (digit - '0');
  // Missing decimals count as zeros, so the loop runs three times whatever the fraction's length:
  // "0.05" takes 0, 5 and 0 and gives 50.
  for (std::size_t i = 0; i < 3; ++i) {
    thousandths = thousandths * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  }
  return true;
}

bool parse_count(std::string_view text, std::int64_t& count) {
  // Eighteen digits cannot overflow 64 bits. from_chars reads a minus sign, hence the test for
  // count >= 0 at the end.
  if (text.empty() || text.size() > 18) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
  return error == std::errc() && end == text.data() + text.size() && count >= 0;
}

// Checks the option's value and puts it into the options; the error when it is bad.
std::string take_value(std::string_view option, std::string_view value, ShotOptions& options) {
  // Every branch either returns a message or falls through to the empty string at the end. Some
  // parse straight into the options, so after an error the options may hold a refused value and
  // are not to be used.
  if (option == "--max-polls") {
    if (!parse_count(value, options.max_polls)) return "--max-polls needs a whole number";
    options.max_polls_given = true;
  } else if (option == "--threads") {
    std::int64_t threads = 0;
    // Parsed into a 64-bit local first, so that the range is tested before the value is narrowed
    // to int.
    if (!parse_count(value, threads) || threads < 1 || threads > max_drawing_threads) {
      return "--threads needs a whole number from 1 to 64";
    }
    options.threads = static_cast<int>(threads);
  } else if (option == "--frame-every") {
    // Zero is refused here because check_operands takes a frame_every of 0 to mean that the option
    // was not given.
    if (!parse_count(value, options.frame_every) || options.frame_every == 0) {
      return "--frame-every needs a whole number of polls, 1 or more";
    }
  } else if (option == "--fps") {
    std::int64_t fps = 0;
    if (!parse_count(value, fps) || fps < 1 || fps > 240) return "--fps needs a whole number from 1 to 240";
    options.fps = static_cast<int>(fps);
  } else if (option == "--speed") {
    // The limits are in thousandths: 1 stands for 0.001 points a second, and 1000000000000 for
    // 1000000000. Zero is refused, and so stays free to mean "not given".
    if (!parse_thousandths(value, options.speed_milli) || options.speed_milli < 1 ||
        options.speed_milli > 1000000000000) {
      return "--speed needs a number of points a second from 0.001 to 1000000000";
    }
  } else if (option == "--hold") {
    // Zero is a valid hold, so for this field a negative number marks "not given"; the parser
    // accepts no sign and cannot produce one.
    if (!parse_thousandths(value, options.hold_ms) || options.hold_ms > 3600000) {
      return "--hold needs a number of seconds from 0 to 3600";
    }
  } else if (option == "--video") {
    if (value.empty()) return "--video needs the name of the video file";
    options.video = value;
  } else if (option == "--video-format") {
    VideoFormat format;
    // video_format_of is given an extension with its point, so one is put in front. A value with a
    // point of its own is refused first, so that a file name such as a.webm does not pass for a
    // format.
    if (value.find('.') != std::string_view::npos || !video_format_of("." + std::string(value), format)) {
      return "--video-format needs webm, mp4 or apng";
    }
    options.video_format = value;
  } else if (is_drawing_option(std::string(option))) {
    // Kept as given, in the order of the command line; the values are not looked at here.
    // choose_drawing judges such pairs, except for --scale with a video, which check_operands
    // takes out.
    options.drawing.emplace_back(option, value);
  } else if (option == "--replay" || option == "--describe") {
    if (value.empty()) return std::string(option) + " needs the name of a PNG, GIF, SVG, PDF, WebM or MP4 file";
    // Both options store their picture in replay, so a name already there means that one of them
    // came before, whichever it was. describe then tells the two apart.
    if (!options.replay.empty()) return "--replay and --describe exclude each other, and each comes once";
    options.replay = value;
    options.describe = option == "--describe";
  } else {
    // What is left is --gif. An option added to takes_value needs a branch of its own above, or
    // its value would be taken for the GIF's name.
    if (value.empty()) return "--gif needs the name of the GIF file";
    options.gif = value;
  }
  return "";
}

// Decides whether the argument after an option belongs to it, so the list has to agree with the
// branches of take_value.
bool takes_value(std::string_view option) {
  return option == "--max-polls" || option == "--threads" || option == "--frame-every" ||
         option == "--replay" || option == "--describe" || option == "--gif" || option == "--video" ||
         option == "--fps" || option == "--speed" || option == "--hold" || option == "--video-format" ||
         drawing_option_takes_value(std::string(option));
}

// The options that take no value: true when the option is one.
bool take_flag(std::string_view option, ShotOptions& options) {
  // Flags may be repeated. The two drawing flags join the drawing options with an empty value, the
  // same form that drawing_words_of gives them.
  if (option == "--help") options.help = true;
  else if (option == "--version") options.version = true;
  else if (option == "--state") options.report_state = true;
  else if (option == "--rays" || option == "--figure-only") options.drawing.emplace_back(option, "");
  else if (option == "--lossless") options.lossless = true;
  else return false;
  return true;
}

// The video's own options without a video.
std::string video_options_alone(const ShotOptions& options) {
  // With a video these options are all in place. Without one, the first found set is named: an
  // empty format, 0 for the frames and the speed, and a negative hold mean not given.
  if (!options.video.empty()) return "";
  if (!options.video_format.empty()) return "--video-format is for --video";
  if (options.fps != 0) return "--fps is for --video";
  if (options.speed_milli != 0) return "--speed is for --video";
  if (options.hold_ms >= 0) return "--hold is for --video";
  if (options.lossless) return "--lossless is for --video";
  return "";
}

std::string check_operands(const std::vector<std::string>& operands, ShotOptions& options) {
  // --describe writes no picture and is settled here on its own, before the rules on operands
  // below, which would ask for an OUT.
  if (options.describe) {
    if (!operands.empty()) return "--describe PICTURE writes no picture: no OUT.png after it";
    if (!options.gif.empty()) return "--gif is not for --describe";
    if (options.frame_every != 0) return "--frame-every is for --gif";
    if (!options.video.empty()) return "--video is not for --describe";
    if (!options.drawing.empty()) return options.drawing.front().first + " is not for --describe";
    return video_options_alone(options);
  }
  // The keys come from the picture with --replay, so OUT is the only operand; without it KEYS and
  // OUT are both needed.
  if (!options.replay.empty() && operands.size() != 1) {
    return "expected OUT after --replay PICTURE";
  }
  if (options.replay.empty() && operands.size() != 2) return "expected KEYS and OUT";
  if (options.frame_every != 0 && options.gif.empty()) return "--frame-every is for --gif";
  if (const std::string alone = video_options_alone(options); !alone.empty()) return alone;
  VideoFormat format = VideoFormat::webm;
  // The name decides the format only where --video-format is absent. A name such as /dev/stdout
  // has no extension to go by and needs that option.
  if (!options.video.empty() && options.video_format.empty() && !video_format_of(options.video, format)) {
    return "--video: " + quoted(options.video, quoted_path_most) +
           " has no extension of a video (.webm, .mp4, .apng or .png): name one, or give --video-format";
  }
  // The result can be ignored: take_value let only a known format through. It overrides whatever
  // the name of the video says.
  if (!options.video_format.empty()) video_format_of("." + options.video_format, format);
  // With a video, --scale is the video's, in whole steps, and the picture keeps the
  // screen's size unless --size gives another.
  if (!options.video.empty()) {
    // Each --scale is checked, even one that a later one replaces, and the last one counts. "1.5"
    // is good for a picture but refused here, as parse_count takes whole numbers only.
    for (const auto& [option, value] : options.drawing) {
      if (option != "--scale") continue;
      std::int64_t scale = 0;
      if (!parse_count(value, scale) || scale < 1 || scale > most_video_scale) {
        return "--scale needs a whole number from 1 to 8 with --video";
      }
      options.scale = static_cast<int>(scale);
    }
    // Taken out after the loop, since erasing within it would invalidate its iterators. Left in,
    // the scale would enlarge the picture OUT too.
    std::erase_if(options.drawing, [](const auto& word) { return word.first == "--scale"; });
  }
  // This needs the format settled above. Without a video, --lossless has already been refused by
  // video_options_alone.
  if (options.lossless && format == VideoFormat::mp4) {
    return "--lossless: an MP4 video is never lossless (.webm and .apng can be)";
  }
  // With --replay there is one operand, so keys stays empty and the last operand is OUT in both
  // cases.
  if (operands.size() == 2) options.keys = operands[0];
  options.out = operands.back();
  return "";
}

// A value missing at the end of the line: the option's own message, as for an empty one.
std::string missing_value(std::string_view option) {
  // The empty value is tried on options that are thrown away. "--fps" at the end of the line gives
  // "--fps needs a whole number from 1 to 240"; "--size" gives the general message, because
  // take_value accepts any text for a drawing option.
  ShotOptions unused;
  return take_value(option, "", unused).empty() ? std::string(option) + " needs a value"
                                                : take_value(option, "", unused);
}

}  // namespace

bool read_shot_options(int argc, char** argv, ShotOptions& options, std::string& error) {
  std::vector<std::string> operands;
  // Reading stops at --help or --version, so mistakes after it do not matter, while one before it
  // is still reported. The body also moves i on where it takes a value from the next argument.
  for (int i = 1; i < argc && !options.help && !options.version; ++i) {
    const std::string_view argument = argv[i];
    const std::size_t equals = argument.find('=');
    const std::string_view option = argument.substr(0, equals);
    // Two dashes and at least one more character make an option. Anything else, such as "-" or
    // "-x", is an operand, as key scripts may begin with a dash.
    const bool is_option = argument.size() > 2 && argument.substr(0, 2) == "--";
    if (argument == "--") {
      // Everything after a lone "--" is an operand, which lets a key script or a file name begin
      // with two dashes. The inner loop uses up the arguments and so ends the outer one.
      for (++i; i < argc; ++i) operands.emplace_back(argv[i]);
    } else if (is_option && takes_value(option)) {
      // Checked before argv[++i] below, which would otherwise step past the last argument.
      if (equals == std::string_view::npos && i + 1 == argc) {
        error = missing_value(option);
        return false;
      }
      // The split is at the first '=', so a value may contain more of them; "--gif=" gives an
      // empty value, which take_value refuses. Without '=' the next argument is the value whatever
      // it looks like: "--gif --state" names a file "--state".
      const std::string_view value = equals != std::string_view::npos
                                         ? argument.substr(equals + 1)
                                         : std::string_view(argv[++i]);
      error = take_value(option, value, options);
      if (!error.empty()) return false;
    } else if (is_option && equals == std::string_view::npos && take_flag(option, options)) {
    } else if (is_option) {
      // A known flag gets here only with a value attached, as in "--state=1". take_flag serves to
      // recognise it; that it also sets the flag does no harm, since the reading fails here.
      error = take_flag(option, options) ? std::string(option) + " takes no value"
                                         : "unknown option " + quoted(argument, quoted_most);
      return false;
    } else {
      operands.emplace_back(argument);
    }
  }
  // Neither needs operands, so the checks on them are skipped.
  if (options.help || options.version) return true;
  // Only now are all the options known, so rules such as --fps needing --video hold in whatever
  // order the two were given.
  error = check_operands(operands, options);
  return error.empty();
}
