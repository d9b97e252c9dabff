/*
 * Turns the program's arguments into a CommandLine, or into a text that says why they cannot be
 * used. read_command_line walks the arguments once from left to right: take_value checks and
 * stores the options with a value, take_flag those without one, and the first error ends the walk.
 * What depends on several options together waits until the walk is over, since they may come in
 * any order: first --pixels or --colors may settle the face, then check_together looks for
 * contradictions. The usage texts stand here too and repeat by hand some of the limits that the
 * checks enforce.
 */
#include "app/command_line.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

#include "faces/common/recording_file.h"
#include "faces/common/speed_cap.h"
#include "files/picture_keys.h"
#include "program/drawing_threads.h"
#include "screen/quoted.h"

const char* const synopsis =
    "usage: vorelint [--window | --terminal] [--fullscreen] [--scale N] [--speed N]\n"
    "                [--record FILE] [--record-format FORMAT]\n"
    "                [--keys SCRIPT | --keys-from PICTURE] [--threads N]\n"
    "                [--pixels MODE] [--colors N]\n"
    "       vorelint --help | --version\n";
// Ranges and accepted names are plain text here, while take_value does the checking: a change in
// one needs the same change in the other.
const char* const usage_details =
    "Draws families of bent rays in a window, or in the terminal where there is no\n"
    "display, from a panel of parameters at its left.\n"
    "  --window             in a window, or not at all\n"
    "  --terminal           in this terminal, also where there is a display\n"
    "  --fullscreen         the window starts on the full screen\n"
    "  --scale N            the window is N times 640 x 480 (default: the largest\n"
    "                       that fits the screen; a larger N is made to fit, said)\n"
    "  --speed N            at most N points per second from the start, any N from\n"
    "                       0.001 (Ctrl+F11 / Ctrl+F12 then step through 1,000 to\n"
    "                       1,000,000 and N)\n"
    "  --record FILE        records the screen from the start: an animated GIF\n"
    "                       (.gif) or a video (.webm VP9, .mp4 H.264, .apng)\n"
    "  --record-format F    gif, webm, mp4 or apng: the recordings Shift+F9\n"
    "                       starts, and a --record FILE of another extension\n"
    "                       (default gif)\n"
    "  --keys SCRIPT        types the keys of SCRIPT first, as vorelint-shot does\n"
    "                       (<after N> counted in polls), then the keyboard is\n"
    "                       yours; keys typed meanwhile wait until it is done (the\n"
    "                       title says so), and Ctrl+F8 drops the rest of it\n"
    "  --keys-from PICTURE  the same with the keys that a screenshot or recording of\n"
    "                       vorelint, or a picture of vorelint-shot, carries (PNG,\n"
    "                       GIF, SVG, PDF, WebM or MP4): it goes on from the screen\n"
    "                       it shows\n"
    "  --threads N          draws with N threads, 1 to 64 (default: one a\n"
    "                       processor, up to 8); the figure is the same with any\n"
    "                       number\n"
    "  --pixels MODE        the terminal's pictures: kitty, sixels, iterm2 or\n"
    "                       symbols (else what the terminal says it shows)\n"
    "  --colors N           the terminal's colours: truecolor, 256, 16 or 8\n"
    "Each picture carries the keys that made it: vorelint-shot --replay draws it\n"
    "again.\n"
    "Terminal: VORELINT_TERMINAL_PIXELS and VORELINT_TERMINAL_COLORS, as --pixels\n"
    "and --colors, override what it detects.\n";
const char* const usage_end =
    "In a terminal the window's keys work too: Shift+F8, Shift+F9 and Shift+F11 in\n"
    "every terminal (Pause only with kitty's keyboard protocol). More: man vorelint,\n"
    "or in the source folder man -l build/man/vorelint.6.\n";

namespace {

// The top of the range of --scale. The message in take_value spells the 16 out, so both change
// together.
constexpr int largest_scale = 16;

// "10000", "10,000", "2.5": digits, optionally grouped by commas in threes, and a fraction.
bool parse_number(std::string_view text, double& value) {
  // Collects the number without its commas, since from_chars would stop at the first one.
  std::string digits;
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  // Without this line ",000" would pass the loop: its first character stands where a comma
  // belongs.
  if (whole.substr(0, 1) == ",") return false;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // Once there is a comma, every place whose distance to the end is a multiple of 4 has to hold
    // one, and no other place may. In "10,000" (6 characters) that is i = 2, as 6 - 2 = 4; "10,00"
    // fails at i = 1, where 5 - 1 = 4 finds a 0. Signs and exponents fail too, as they are not
    // digits.
    const bool comma_place = whole.find(',') != std::string_view::npos && (whole.size() - i) % 4 == 0;
    if (comma_place ? whole[i] != ',' : (whole[i] < '0' || whole[i] > '9')) return false;
    if (!comma_place) digits += whole[i];
  }
  if (point != std::string_view::npos) {
    const std::string_view fraction = text.substr(point + 1);
    if (fraction.empty() || fraction.find_first_not_of("0123456789") != std::string_view::npos) {
      return false;
    }
    digits += "." + std::string(fraction);
  }
  // Refuses the empty text and a fraction with no digit before the point, such as ".5". The 40
  // counts digits and the point, not the commas.
  if (digits.empty() || digits[0] == '.' || digits.size() > 40) return false;
  const auto [end, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return failure == std::errc() && end == digits.data() + digits.size();
}

// The whole text has to be the number: "16x" is refused because end stops before the x. The value
// is written before its range is checked, so a refused 99 stays in it and callers have to go by
// the result.
bool parse_whole(std::string_view text, int& value, int lowest, int highest) {
  const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
  return failure == std::errc() && end == text.data() + text.size() && value >= lowest &&
         value <= highest;
}

std::string bad_value(std::string_view option, std::string_view value, const char* wanted) {
  return std::string(option) + " needs " + wanted + ", not " + quoted(value, quoted_most);
}

// Checks the option's value and puts it into the command line; the error when it is bad.
std::string take_value(std::string_view option, std::string_view value, CommandLine& line) {
  // The last branch takes --record without comparing the name. An option added to takes_value in
  // read_command_line therefore needs a branch of its own here, or its value becomes the name of
  // the recording.
  if (option == "--scale") {
    if (!parse_whole(value, line.window.scale, 1, largest_scale)) {
      return bad_value(option, value, "a whole number from 1 to 16");
    }
  } else if (option == "--threads") {
    if (!parse_whole(value, line.threads, 1, max_drawing_threads)) {
      return bad_value(option, value, "a whole number from 1 to 64");
    }
  } else if (option == "--speed") {
    double speed = 0;
    if (!parse_number(value, speed) || speed < lowest_speed_cap || speed > highest_speed_cap) {
      return bad_value(option, value, "a number of points per second from 0.001 to 1,000,000,000");
    }
    line.speed = speed;
  } else if (option == "--pixels" || option == "--colors") {
    const bool pixels = option == "--pixels";
    // One table for two options: the first four names belong to --pixels, the last four to
    // --colors. The search covers exactly four from begin, so "256" is refused for --pixels;
    // another name in either half changes the offset and the counts of 4.
    const std::string_view known[] = {"kitty", "sixels", "iterm2", "symbols", "truecolor", "256", "16", "8"};
    const auto begin = pixels ? std::begin(known) : std::begin(known) + 4;
    if (std::find(begin, begin + 4, value) == begin + 4) {
      return bad_value(option, value, pixels ? "kitty, sixels, iterm2 or symbols" : "truecolor, 256, 16 or 8");
    }
    (pixels ? line.pixels : line.colors) = value;
  } else if (option == "--keys") {
    line.keys = parse_key_script(value);
    if (!line.keys.error.empty()) return "--keys: bad keys: " + line.keys.error;
  } else if (option == "--keys-from") {
    std::string keys, error;
    if (value.empty()) return "--keys-from needs the name of a PNG, GIF, SVG, PDF, WebM or MP4 file";
    // The picture is read at once, before the later arguments are looked at, and its keys go
    // through the same parser as those of --keys.
    if (!read_picture_keys(std::string(value), keys, error)) return "--keys-from: " + error;
    line.keys = parse_key_script(keys);
    if (!line.keys.error.empty()) {
      return "--keys-from: bad keys in " + quoted(value, quoted_path_most) + " (its \"" +
             keys_keyword + "\"): " + line.keys.error;
    }
  } else if (option == "--record-format") {
    if (!is_recording_format(std::string(value))) {
      return bad_value(option, value, "gif, webm, mp4 or apng");
    }
    line.record_format = value;
  } else {
    // Whether the file can be made is found when the recording starts (status 4).
    if (value.empty()) return "--record needs the name of a file (.gif, .webm, .mp4 or .apng)";
    line.record = value;
  }
  return "";
}

// The options that take no value: true when the option is one.
bool take_flag(std::string_view option, CommandLine& line) {
  // --window and --terminal write the same field, so the later one wins here; the caller notes
  // both to be able to refuse the pair.
  if (option == "--help") line.help = true;
  else if (option == "--version") line.version = true;
  else if (option == "--fullscreen") line.window.fullscreen = true;
  else if (option == "--window") line.face = FaceChoice::window;
  else if (option == "--terminal") line.face = FaceChoice::terminal;
  else return false;
  return true;
}

std::string check_together(const CommandLine& line, bool window_and_terminal) {
  // Has to come first: line.face holds just the later of the two, and the checks below would judge
  // by that one alone.
  if (window_and_terminal) return "--window and --terminal exclude each other";
  if (line.face == FaceChoice::terminal && line.window.fullscreen) {
    return "--fullscreen is for the window, not --terminal";
  }
  // No --scale can give 0, as its lowest value is 1, so 0 stands for a scale that was not asked
  // for.
  if (line.face == FaceChoice::terminal && line.window.scale != 0) {
    return "--scale is for the window, not --terminal";
  }
  if (line.face == FaceChoice::window && !(line.pixels.empty() && line.colors.empty())) {
    // With both options given, the message names --pixels.
    return std::string(line.pixels.empty() ? "--colors" : "--pixels") + " is for the terminal, not --window";
  }
  return "";
}

}  // namespace

// Returns true with an empty error, or false with the reason in it; on false the line may already
// hold what earlier options set.
bool read_command_line(int argc, char** argv, CommandLine& line, std::string& error) {
  bool window = false, terminal = false;
  int key_options = 0;
  // --help or --version ends the walk, so a bad argument after it goes unnoticed, while one before
  // it is still an error.
  for (int i = 1; i < argc && !line.help && !line.version; ++i) {
    std::string_view argument = argv[i];
    const std::size_t equals = argument.find('=');
    const std::string_view option = argument.substr(0, equals);
    const bool takes_value = option == "--scale" || option == "--speed" || option == "--record" ||
                             option == "--record-format" ||
                             option == "--keys" || option == "--keys-from" ||
                             option == "--threads" || option == "--pixels" || option == "--colors";
    if (takes_value) {
      if (equals == std::string_view::npos && i + 1 == argc) {
        error = std::string(option) + " needs a value";
        return false;
      }
      // Splits at the first equals sign only: --record=a=b.gif names the file a=b.gif. Without one
      // the next argument is the value, whatever it looks like, even another option.
      const std::string_view value =
          equals != std::string_view::npos ? argument.substr(equals + 1) : std::string_view(argv[++i]);
      // Counted before take_value, so a second script or picture is refused without being read.
      // Other options may be repeated, and the last value counts.
      key_options += option == "--keys" || option == "--keys-from";
      if (key_options > 1) {
        error = "--keys and --keys-from exclude each other, and each comes once";
        return false;
      }
      error = take_value(option, value, line);
      if (!error.empty()) return false;
    } else if (equals == std::string_view::npos && take_flag(option, line)) {
      window = window || option == "--window";
      terminal = terminal || option == "--terminal";
    } else {
      // Reached by a name that is no flag, or by a flag with an equals sign; asking take_flag
      // again tells them apart, so --help=1 is said to take no value rather than to be unknown.
      const bool flag = take_flag(option, line);
      error = flag ? std::string(option) + " takes no value"
              : argument.substr(0, 1) == "-" ? "unknown option " + quoted(argument, quoted_most)
                                             : "unexpected argument " + quoted(argument, quoted_most);
      return false;
    }
  }
  // What the terminal is shown means the terminal.
  if (line.face == FaceChoice::automatic && !(line.pixels.empty() && line.colors.empty())) {
    // Set before check_together, so that --pixels kitty with --fullscreen is refused just as
    // --terminal with --fullscreen is.
    line.face = FaceChoice::terminal;
  }
  error = check_together(line, window && terminal);
  return error.empty();
}
