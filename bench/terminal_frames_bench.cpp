// The terminal's frames: the work of making one (the default figure, in each mode and
// size), and how many frames a second vorelint sends to a terminal that reads as fast as
// it can (a pseudo-terminal drained at full speed) while the endless cycle is drawn.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backends/terminal/terminal_picture.h"
#include "screen/screen.h"
#include "shot/key_script.h"
#include "shot/shot_run.h"

namespace {

struct Terminal {
  const char* mode;  // VORELINT_TERMINAL_PIXELS
  int columns, rows, cell_width, cell_height;
};

// 1x and 2x pictures in cells of 8 x 16 and 9 x 20; symbols at 80 x 30 and 160 x 50.
const Terminal sixels_1x{"sixels", 100, 40, 8, 16}, sixels_2x{"sixels", 155, 55, 9, 20},
    kitty_1x{"kitty", 100, 40, 8, 16}, kitty_2x{"kitty", 155, 55, 9, 20},
    symbols_80{"symbols", 80, 30, 0, 0}, symbols_160{"symbols", 160, 50, 0, 0};

PixelMode mode_of(const Terminal& terminal) {
  const std::string_view mode = terminal.mode;
  return mode == "sixels" ? PixelMode::sixels : mode == "kitty" ? PixelMode::kitty : PixelMode::symbols;
}

// The endless cycle after 300,001 points, interrupted: points of random colours all over.
void TerminalFrame_Make(benchmark::State& state, const Terminal& terminal) {
  run_scripted(parse_key_script("222226-426+426<after 300000>x").keys);
  PictureFormat format;
  format.pixels = mode_of(terminal);
  format.direct_colors = true;
  set_picture_format(format);
  set_terminal_size({terminal.columns, terminal.rows, terminal.cell_width, terminal.cell_height, 0, 0});
  std::string frame;
  for (auto _ : state) {
    frame.clear();
    // Whole each time: in symbols mode only changed cells would be written again.
    append_graphics_frame(frame, true);
    benchmark::DoNotOptimize(frame.data());
  }
  state.counters["bytes"] = static_cast<double>(frame.size());
}

// Where each frame of the mode begins in what vorelint writes.
std::string_view frame_mark(const Terminal& terminal) {
  switch (mode_of(terminal)) {
    case PixelMode::sixels: return "\x1bP0;1;0q";
    case PixelMode::kitty: return "a=T,";
    default: return "\x1b[0m";  // the end of a frame of symbols
  }
}

// vorelint on a pseudo-terminal of the terminal's size, the endless cycle started, and
// everything it writes read at once for the given seconds.
void TerminalFrames_ToFastReader(benchmark::State& state, const Terminal& terminal) {
  constexpr double seconds = 4;
  for (auto _ : state) {
    winsize size{static_cast<unsigned short>(terminal.rows), static_cast<unsigned short>(terminal.columns),
                 static_cast<unsigned short>(terminal.columns * terminal.cell_width),
                 static_cast<unsigned short>(terminal.rows * terminal.cell_height)};
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      setenv("TERM", "xterm-256color", 1);
      setenv("VORELINT_TERMINAL_PIXELS", terminal.mode, 1);
      execl(VORELINT, VORELINT, static_cast<char*>(nullptr));
      _exit(127);
    }
    if (pid < 0) {
      state.SkipWithError("no pseudo-terminal");
      return;
    }
    // The start-up questions go unanswered: the program asks, waits its second, goes on.
    const std::string_view keys = "2222226+426";
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    Clock::time_point drawing{};
    std::string seen;
    long frames = 0, bytes = 0;
    bool typed = false;
    char buffer[1 << 16];
    for (;;) {
      const Clock::time_point now = Clock::now();
      if (!typed && now - start > std::chrono::milliseconds(1500)) {
        if (write(master, keys.data(), keys.size()) < 0) break;
        typed = true;
        drawing = now;
      }
      if (typed && now - drawing > std::chrono::duration<double>(seconds)) break;
      pollfd readable{master, POLLIN, 0};
      if (poll(&readable, 1, 10) <= 0) continue;
      const ssize_t count = read(master, buffer, sizeof buffer);
      if (count <= 0) break;
      if (!typed) continue;
      bytes += count;
      // Marks cut by a read are found in what is kept of the last one.
      seen.assign(seen.size() > 16 ? seen.substr(seen.size() - 16) : seen);
      const std::size_t kept = seen.size();
      seen.append(buffer, static_cast<std::size_t>(count));
      const std::string_view mark = frame_mark(terminal);
      for (std::size_t at = seen.find(mark, kept >= mark.size() ? kept - mark.size() + 1 : 0);
           at != std::string::npos; at = seen.find(mark, at + 1)) {
        ++frames;
      }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    close(master);
    state.counters["frames_per_second"] = frames / seconds;
    state.counters["megabytes_per_second"] = bytes / seconds / 1e6;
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
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, kitty_1x, kitty_1x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, kitty_2x, kitty_2x)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, symbols_80x30, symbols_80)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(TerminalFrames_ToFastReader, symbols_160x50, symbols_160)->Iterations(1)->Unit(benchmark::kSecond);
