#pragma once
// vorelint-shot's command line.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

constexpr std::int64_t default_max_polls = 100000000;
// A replay waits for its keys' longest <after N> by itself up to this many polls (some
// seconds to a minute of drawing); --max-polls lets it wait longer, or less.
constexpr std::int64_t replay_poll_bound = 10000000000;

// The poll limit of a replay without --max-polls whose keys wait at most `longest` polls
// for a key: the default, or what the keys need, up to the bound.
std::int64_t replay_poll_limit(std::int64_t longest);

struct ShotOptions {
  bool help = false;
  bool version = false;
  bool report_state = false;       // --state
  std::int64_t max_polls = default_max_polls;
  bool max_polls_given = false;
  int threads = 0;                 // --threads N; 0: one a processor, up to 8
  std::string gif;                 // --gif OUT.gif, or ""
  std::int64_t frame_every = 0;    // --frame-every N; 0: the default
  std::string video;               // --video OUT, or ""
  std::string video_format;        // --video-format FORMAT, or "": by OUT's extension
  int fps = 0;                     // --fps N; 0: the default
  std::int64_t speed_milli = 0;    // --speed N, in thousandths of a point a second; 0: the default
  std::int64_t hold_ms = -1;       // --hold SECONDS, in milliseconds; -1: the default
  int scale = 0;                   // --scale N; 0: the format's default
  bool lossless = false;           // --lossless
  std::string replay;              // --replay PICTURE or --describe PICTURE, or ""
  bool describe = false;           // --describe: the words for the picture, and no OUT.png
  std::string keys;                // KEYS, the script as typed ("" with --replay)
  std::string out;                 // OUT.png, OUT.svg or OUT.pdf
  // The drawing options (--size, --scale, --style, --dot, --mark, --rays, --figure-only)
  // as given, in order, each with its value ("" for a flag); see shot_drawing.h.
  std::vector<std::pair<std::string, std::string>> drawing;
};

extern const char* const shot_usage;

// Reads the options (`--option value` or `--option=value`) and the operands, up to --help
// or --version; false with the message, which names the option, when the command line is
// bad.
bool read_shot_options(int argc, char** argv, ShotOptions& options, std::string& error);
