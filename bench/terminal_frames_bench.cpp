// The terminal's frames: the work of making one (the endless cycle, in each mode and size);
// how many frames a second and bytes a second vorelint sends to a terminal that reads as
// fast as it can (a pseudo-terminal drained at full speed) while the endless cycle is
// drawn; and how long a terminal read at 5, 10 and 50 KB/s (a slow connection) waits after
// a key for what it shows to be the program's screen again. The target there: 2 seconds
// for the prompt at 10 KB/s and more.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string>
#include <limits>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "faces/terminal/sixel_encoder.h"
#include "faces/terminal/symbols_picture.h"
#include "faces/terminal/terminal_picture.h"
#include "screen/screen.h"
#include "screen/key_script.h"
#include "shot/shot_run.h"
#include "support/terminal_replay.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Terminal {
  const char* mode;  // VORELINT_TERMINAL_PIXELS
  int columns, rows, cell_width, cell_height;
  bool xterm = false;  // answers the start-up questions as xterm -ti vt340 does, else none
};

// 1x and 2x pictures in cells of 8 x 16 and 9 x 20; symbols at 80 x 30 and 160 x 50. The
// sixel terminal that says it is xterm gets frames of only the pixels that changed.
const Terminal sixels_1x{"sixels", 100, 40, 8, 16}, sixels_2x{"sixels", 155, 55, 9, 20},
    xterm_1x{"sixels", 100, 40, 8, 16, true}, xterm_2x{"sixels", 155, 55, 9, 20, true},
    kitty_1x{"kitty", 100, 40, 8, 16}, kitty_2x{"kitty", 155, 55, 9, 20},
    symbols_80{"symbols", 80, 30, 0, 0}, symbols_160{"symbols", 160, 50, 0, 0};

PixelMode mode_of(const Terminal& terminal) {
  const std::string_view mode = terminal.mode;
  return mode == "sixels" ? PixelMode::sixels : mode == "kitty" ? PixelMode::kitty : PixelMode::symbols;
}

double seconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// From start-up: "Infinitive cicle" to YES, then GO.
constexpr std::string_view endless_go = "2222226+426";

// The endless cycle after 300,001 points, interrupted: points of random colours all over.
void TerminalFrame_Make(benchmark::State& state, const Terminal& terminal) {
  run_scripted(parse_key_script(std::string(endless_go) + "<after 300000>x").keys);
  TerminalPicture picture;
  PictureFormat format;
  format.pixels = mode_of(terminal);
  format.colors = TextColors::direct;
  set_picture_format(picture, format);
  set_terminal_size(picture, {terminal.columns, terminal.rows, terminal.cell_width, terminal.cell_height, 0, 0});
  std::string frame;
  for (auto _ : state) {
    frame.clear();
    // Whole each time: else only what changed would be written again.
    append_graphics_frame(picture, frame, true);
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes"] = static_cast<double>(frame.size());
}

// vorelint on a pseudo-terminal of the terminal's size, its start-up questions unanswered
// (it asks, waits its second, goes on).
struct Run {
  pid_t pid = -1;
  int master = -1;
};

Run start_vorelint(const Terminal& terminal, const char* speed = nullptr) {
  winsize size{static_cast<unsigned short>(terminal.rows), static_cast<unsigned short>(terminal.columns),
               static_cast<unsigned short>(terminal.columns * terminal.cell_width),
               static_cast<unsigned short>(terminal.rows * terminal.cell_height)};
  Run run;
  run.pid = forkpty(&run.master, nullptr, nullptr, &size);
  if (run.pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("COLORTERM");
    setenv("TERM", "xterm-256color", 1);
    setenv("VORELINT_TERMINAL_PIXELS", terminal.mode, 1);
    // Another build of the program where VORELINT_BENCH_PROGRAM names one (to compare).
    const char* other = std::getenv("VORELINT_BENCH_PROGRAM");
    const char* program = other && *other ? other : VORELINT;
    if (speed) execl(program, program, "--speed", speed, static_cast<char*>(nullptr));
    else execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  return run;
}

void stop_vorelint(Run& run) {
  kill(run.pid, SIGTERM);
  char buffer[1 << 16];
  // What it writes on the way out is read, so that it is not held up writing it.
  for (pollfd readable{run.master, POLLIN, 0}; poll(&readable, 1, 200) > 0;) {
    if (read(run.master, buffer, sizeof buffer) <= 0) break;
  }
  waitpid(run.pid, nullptr, 0);
  close(run.master);
}

void type(const Run& run, std::string_view keys) {
  if (write(run.master, keys.data(), keys.size()) < 0) return;
}

// The answers of xterm -ti vt340 to the questions in what vorelint wrote (all of them
// come in its first write).
void answer(const Run& run, const Terminal& terminal, std::string_view written) {
  if (!terminal.xterm) return;
  const std::pair<std::string_view, std::string_view> answers[] = {
      {"\x1b[?1;1;0S", "\x1b[?1;0;1024S"},
      {"\x1b[>0q", "\x1bP>|XTerm(379)\x1b\\"},
      {"\x1b[c", "\x1b[?63;1;2;4;6;9;15;16;22;28c"}};
  for (const auto& [question, reply] : answers) {
    for (std::size_t at = written.find(question); at != std::string_view::npos; at = written.find(question, at + 1)) {
      type(run, reply);
    }
  }
}

// The frames in what vorelint wrote: the times it showed the figure's middle row again
// (an image over it, or the first of its cells written after others).
// The cursor position "row;columnH" at `at`, if there is one (sscanf would measure the whole
// rest of the output each time).
bool position_at(const std::string& output, std::size_t at, int& row, int& column) {
  const char* end = output.data() + output.size();
  const auto first = std::from_chars(output.data() + at, end, row);
  if (first.ec != std::errc() || first.ptr == end || *first.ptr != ';') return false;
  const auto second = std::from_chars(first.ptr + 1, end, column);
  return second.ec == std::errc() && second.ptr != end && *second.ptr == 'H';
}

long count_frames(const std::string& output, const Terminal& terminal) {
  const bool symbols = mode_of(terminal) == PixelMode::symbols;
  int middle_row = 0, figure_column = 0, middle_pixel = 0;
  if (symbols) {
    const SymbolsPlace place = place_symbols(terminal.columns, terminal.rows, 0, 0);
    middle_row = place.figure_top + place.figure_rows / 2;
    figure_column = place.figure_left;
  } else {
    const FramePlace place = place_pixels({terminal.columns, terminal.rows, terminal.cell_width,
                                           terminal.cell_height, 0, 0});
    middle_pixel = (place.top - 1) * place.cell_height + place.height / 2;
  }
  long frames = 0;
  int last_row = 0, last_column = std::numeric_limits<int>::max();
  for (std::size_t at = output.find("\x1b["); at != std::string::npos; at = output.find("\x1b[", at + 1)) {
    int row = 0, column = 0;
    if (!position_at(output, at + 2, row, column)) continue;
    if (symbols) {
      frames += row == middle_row && last_row != middle_row && column >= figure_column;
      last_row = row;
      continue;
    }
    // The image's height: a sixel image's raster, a PNG's header (its 24 first bytes, 32
    // in base64).
    const std::size_t image = output.find_first_of('\x1b', at + 2);
    int height = 0;
    if (output.compare(image, 13, "\x1bP0;1;0q\"1;1;") == 0) {
      const char* end = output.data() + output.size();
      const char* semicolon = std::find(output.data() + image + 13, end, ';');
      if (semicolon != end) std::from_chars(semicolon + 1, end, height);
    } else if (output.compare(image, 3, "\x1b_G") == 0) {
      const std::size_t data = output.find(';', image);
      const std::string header = data == std::string::npos ? "" : output.substr(data + 1, 32);
      static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      std::string bytes;
      for (std::size_t i = 0; i + 4 <= header.size(); i += 4) {
        unsigned value = 0;
        for (int k = 0; k < 4; ++k) value = value << 6 | static_cast<unsigned>(digits.find(header[i + k]) & 63);
        for (int shift : {16, 8, 0}) bytes += static_cast<char>(value >> shift & 255);
      }
      if (bytes.size() >= 24) {
        for (int k = 20; k < 24; ++k) height = height << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
      }
    }
    // The middle row's band is in pieces, placed left to right: a piece no further right
    // than the last begins the row again.
    const int top = (row - 1) * terminal.cell_height;
    if (top <= middle_pixel && middle_pixel < top + height) {
      frames += column <= last_column;
      last_column = column;
    }
  }
  return frames;
}

// Everything vorelint writes, read at once for the given seconds of the endless cycle, at
// full speed or at `speed` points a second.
void fast_reader(benchmark::State& state, const Terminal& terminal, const char* speed) {
  constexpr double seconds = 4;
  for (auto _ : state) {
    Run run = start_vorelint(terminal, speed);
    if (run.pid < 0) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    const Clock::time_point start = Clock::now();
    Clock::time_point drawing{};
    std::string output;
    bool typed = false;
    char buffer[1 << 16];
    for (;;) {
      const Clock::time_point now = Clock::now();
      if (!typed && now - start > std::chrono::milliseconds(1500)) {
        type(run, endless_go);
        typed = true;
        drawing = now;
      }
      if (typed && now - drawing > std::chrono::duration<double>(seconds)) break;
      pollfd readable{run.master, POLLIN, 0};
      if (poll(&readable, 1, 10) <= 0) continue;
      const ssize_t count = read(run.master, buffer, sizeof buffer);
      if (count <= 0) break;
      answer(run, terminal, std::string_view(buffer, static_cast<std::size_t>(count)));
      if (typed) output.append(buffer, static_cast<std::size_t>(count));
    }
    stop_vorelint(run);
    state.counters["frames_per_second"] = static_cast<double>(count_frames(output, terminal)) / seconds;
    state.counters["megabytes_per_second"] = static_cast<double>(output.size()) / seconds / 1e6;
  }
}

void TerminalFrames_ToFastReader(benchmark::State& state, const Terminal& terminal) {
  fast_reader(state, terminal, nullptr);
}

// At 100,000 points a second (Ctrl+F11 twice) a frame's points touch a few tiles only.
void TerminalFrames_ToFastReader_100000PointsASecond(benchmark::State& state, const Terminal& terminal) {
  fast_reader(state, terminal, "100000");
}

// A slow connection: the terminal takes so many bytes a second, every 10 ms what came
// meanwhile (a link saves nothing up while idle), shows what it took and, as every
// terminal does, answers each status request (CSI 5 n) once it has read it.
struct SlowReader {
  Terminal terminal;
  double bytes_per_second = 50'000;
  Run run;
  TerminalReplay replay;
  Clock::time_point last_read = Clock::now(), last_bytes;
  long bytes = 0;
  std::string tail;  // the end of the last read, where a request may begin
};

constexpr auto slow_read_spacing = std::chrono::milliseconds(10);

// The terminal's answers to what it read, in the order it read the questions: the status
// requests of every terminal, and xterm's answers to the start-up questions where it is
// xterm. A question may begin in the last read.
void answer_in_order(SlowReader& reader, std::string_view read) {
  std::vector<std::pair<std::string_view, std::string_view>> questions = {{"\x1b[5n", "\x1b[0n"}};
  if (reader.terminal.xterm) {
    questions.insert(questions.end(), {{"\x1b[?1;1;0S", "\x1b[?1;0;1024S"},
                                       {"\x1b[>0q", "\x1bP>|XTerm(379)\x1b\\"},
                                       {"\x1b[c", "\x1b[?63;1;2;4;6;9;15;16;22;28c"}});
  }
  const std::string seen = reader.tail + std::string(read);
  std::vector<std::pair<std::size_t, std::string_view>> replies;
  for (const auto& [question, reply] : questions) {
    for (std::size_t at = seen.find(question); at != std::string::npos; at = seen.find(question, at + 1)) {
      if (at + question.size() > reader.tail.size()) replies.emplace_back(at, reply);
    }
  }
  std::sort(replies.begin(), replies.end());
  for (const auto& [at, reply] : replies) type(reader.run, reply);
  reader.tail = seen.substr(seen.size() - std::min<std::size_t>(seen.size(), 16));
}

void read_slowly(SlowReader& reader) {
  char buffer[1 << 16];
  std::this_thread::sleep_for(slow_read_spacing);
  const Clock::time_point now = Clock::now();
  const double seconds = std::min(seconds_between(reader.last_read, now), 0.1);
  const long room = std::min(static_cast<long>(reader.bytes_per_second * seconds), static_cast<long>(sizeof buffer));
  reader.last_read = now;
  pollfd readable{reader.run.master, POLLIN, 0};
  if (room == 0 || poll(&readable, 1, 0) <= 0) return;
  const ssize_t count = read(reader.run.master, buffer, static_cast<std::size_t>(room));
  if (count <= 0) return;
  answer_in_order(reader, std::string_view(buffer, static_cast<std::size_t>(count)));
  feed_replay(reader.replay, std::string_view(buffer, static_cast<std::size_t>(count)));
  reader.last_bytes = Clock::now();
  reader.bytes += count;
}


// Reads until nothing more came for a second (or the limit passed): the time the last bytes came.
Clock::time_point read_until_quiet(SlowReader& reader, double limit_seconds) {
  const Clock::time_point start = Clock::now();
  reader.last_bytes = start;
  while (Clock::now() - reader.last_bytes < std::chrono::seconds(1) &&
         Clock::now() - start < std::chrono::duration<double>(limit_seconds)) {
    read_slowly(reader);
  }
  return reader.last_bytes;
}

// vorelint started on the slow connection, its start-up screen shown.
void start_slow_reader(SlowReader& reader, const Terminal& terminal, double bytes_per_second) {
  reader.terminal = terminal;
  reader.bytes_per_second = bytes_per_second;
  reader.run = start_vorelint(terminal);
  start_replay(reader.replay, terminal.columns, terminal.rows, std::max(terminal.cell_width, 1),
               std::max(terminal.cell_height, 1));
  read_until_quiet(reader, 30);
}

// The screen's pixels (x, y) in the replay's picture, as the mode shows their colours.
struct ShownPlace {
  int left = 0, top = 0;
};

ShownPlace shown_place(const Terminal& terminal) {
  const FramePlace place = place_pixels({terminal.columns, terminal.rows, terminal.cell_width,
                                         terminal.cell_height, 0, 0});
  return {(place.left - 1) * place.cell_width, (place.top - 1) * place.cell_height};
}

std::uint32_t shown_color(const Terminal& terminal, int color) {
  const Rgb& rgb = palette[color & 15];
  auto level = [&](int value) {
    return static_cast<std::uint32_t>(mode_of(terminal) == PixelMode::sixels
                                          ? (sixel_percent(value) * 255 + 50) / 100
                                          : value);
  };
  return level(rgb.red) << 16 | level(rgb.green) << 8 | level(rgb.blue);
}

// Whether the replay shows the screen's pixels in the rectangle, at 1x.
bool shows_pixels(const SlowReader& reader, const Terminal& terminal, int x0, int y0, int x1, int y1) {
  const ShownPlace place = shown_place(terminal);
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (replay_pixel(reader.replay, place.left + x, place.top + y) != shown_color(terminal, pixel_at(x, y))) {
        return false;
      }
    }
  }
  return true;
}

// The prompt, row 25 of the screen, shows in the terminal (run_scripted has put the
// screen of the prompt in `screen`).
bool shows_prompt(const SlowReader& reader, const Terminal& terminal) {
  if (mode_of(terminal) == PixelMode::symbols) {
    return replay_text(reader.replay).find("CONTINUA (S/N)") != std::string::npos;
  }
  return shows_pixels(reader, terminal, 0, 24 * cell_height, 14 * cell_width, 25 * cell_height);
}

// A key while the endless cycle is drawn: how long until the prompt shows, and until the
// terminal has all of the picture (nothing more comes).
void TerminalKey_OnSlowLink_WhileDrawing(benchmark::State& state, const Terminal& terminal,
                                         double bytes_per_second) {
  run_scripted(parse_key_script(std::string(endless_go) + "<after 1000>x").keys);
  for (auto _ : state) {
    SlowReader reader;
    start_slow_reader(reader, terminal, bytes_per_second);
    type(reader.run, endless_go);
    const Clock::time_point go = Clock::now();
    while (Clock::now() - go < std::chrono::seconds(3)) read_slowly(reader);
    type(reader.run, "x");
    const Clock::time_point key = Clock::now();
    double prompt = -1;
    while (prompt < 0 && Clock::now() - key < std::chrono::seconds(120)) {
      read_slowly(reader);
      if (shows_prompt(reader, terminal)) prompt = seconds_between(key, Clock::now());
    }
    const double picture = seconds_between(key, read_until_quiet(reader, 120));
    stop_vorelint(reader.run);
    state.counters["seconds_to_prompt"] = prompt;
    state.counters["seconds_to_picture"] = picture;
    state.SetLabel(prompt >= 0 && prompt <= 2 ? "prompt within 2 s" : "prompt NOT within 2 s");
  }
}

// The default figure drawn and back at the panel, then a key that moves the selection:
// how long until the terminal shows the screen after the key, whole.
void TerminalKey_OnSlowLink_AfterFigure(benchmark::State& state, const Terminal& terminal,
                                        double bytes_per_second) {
  run_scripted(parse_key_script("8862").keys);
  for (auto _ : state) {
    SlowReader reader;
    start_slow_reader(reader, terminal, bytes_per_second);
    type(reader.run, "886");
    read_until_quiet(reader, 120);
    type(reader.run, "2");
    const Clock::time_point key = Clock::now();
    const double picture = seconds_between(key, read_until_quiet(reader, 120));
    const bool whole = mode_of(terminal) == PixelMode::symbols ||
                       shows_pixels(reader, terminal, 0, 0, graphics_width, graphics_height);
    stop_vorelint(reader.run);
    state.counters["seconds_to_picture"] = picture;
    state.SetLabel(std::string(whole ? "the screen's pixels" : "NOT the screen's pixels") +
                   (picture <= 2 ? ", within 2 s" : ", NOT within 2 s"));
  }
}

}  // namespace

BENCHMARK_CAPTURE(TerminalFrame_Make, sixels_1x, sixels_1x)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFrame_Make, sixels_2x, sixels_2x)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFrame_Make, kitty_1x, kitty_1x)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFrame_Make, kitty_2x, kitty_2x)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFrame_Make, symbols_80x30, symbols_80)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFrame_Make, symbols_160x50, symbols_160)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, sixels_1x, sixels_1x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, sixels_2x, sixels_2x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, xterm_1x, xterm_1x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, xterm_2x, xterm_2x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, kitty_1x, kitty_1x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, kitty_2x, kitty_2x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, symbols_80x30, symbols_80)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, symbols_160x50, symbols_160)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader_100000PointsASecond, sixels_1x, sixels_1x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader_100000PointsASecond, xterm_1x, xterm_1x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader_100000PointsASecond, kitty_1x, kitty_1x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader_100000PointsASecond, symbols_80x30, symbols_80)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, sixels_1x_50KBps, sixels_1x, 50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, xterm_1x_50KBps, xterm_1x, 50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, kitty_1x_50KBps, kitty_1x, 50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, symbols_80x30_50KBps, symbols_80, 50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, sixels_1x_10KBps, sixels_1x, 10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, xterm_1x_10KBps, xterm_1x, 10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, kitty_1x_10KBps, kitty_1x, 10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, symbols_80x30_10KBps, symbols_80, 10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, sixels_1x_5KBps, sixels_1x, 5000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, xterm_1x_5KBps, xterm_1x, 5000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, kitty_1x_5KBps, kitty_1x, 5000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_WhileDrawing, symbols_80x30_5KBps, symbols_80, 5000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_AfterFigure, sixels_1x_50KBps, sixels_1x, 50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_AfterFigure, xterm_1x_50KBps, xterm_1x, 50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_AfterFigure, kitty_1x_50KBps, kitty_1x, 50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_AfterFigure, symbols_80x30_50KBps, symbols_80, 50000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_AfterFigure, sixels_1x_10KBps, sixels_1x, 10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_AfterFigure, xterm_1x_10KBps, xterm_1x, 10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_AfterFigure, kitty_1x_10KBps, kitty_1x, 10000)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalKey_OnSlowLink_AfterFigure, symbols_80x30_10KBps, symbols_80, 10000)->Iterations(1)->Unit(benchmark::kSecond);
