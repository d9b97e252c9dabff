/*
 * Draws one line of progress on standard error and rewrites it in place, with a carriage return
 * and no newline. A single file-wide record carries the state from the start, through the
 * throttled redraws, to the erasing at the end, so one bar can run at a time. Calls made before a
 * start, or after the end, do nothing.
 */
#include "shot/shot_progress.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto redraw_spacing = std::chrono::milliseconds(100);
constexpr int bar_width = 30;

struct Progress {
  bool shown = false;
  std::string what;
  std::int64_t total = 0;
  Clock::time_point next_draw;
  std::size_t line_length = 0;
};

Progress progress;

void draw(std::int64_t done) {
  // A total of 0 counts as 1, so the divisions below are defined. With 50 of 200 done, 7 of the 30
  // cells fill and the line says 25%.
  const std::int64_t total = std::max<std::int64_t>(progress.total, 1);
  const std::int64_t part = std::clamp<std::int64_t>(done, 0, total);
  const int filled = static_cast<int>(part * bar_width / total);
  const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                          std::string(static_cast<std::size_t>(bar_width - filled), '.');
  char line[512];
  const int length = std::snprintf(line, sizeof line, "\rvorelint-shot: %s [%s] %3d%% (%lld of %lld frames)",
                                   progress.what.c_str(), bar.c_str(), static_cast<int>(part * 100 / total),
                                   static_cast<long long>(part), static_cast<long long>(total));
  if (length <= 0) return;
  progress.line_length = std::min(static_cast<std::size_t>(length), sizeof line - 1);
  std::fputs(line, stderr);
  std::fflush(stderr);
}

}  // namespace

bool progress_seen() { return isatty(STDERR_FILENO) == 1; }

void start_progress(const std::string& what, std::int64_t total) {
  progress = Progress{};
  progress.shown = progress_seen();
  progress.what = what.size() > 200 ? what.substr(0, 200) + "…" : what;
  progress.total = total;
  // Due at once, so the first step reported draws without waiting out the spacing.
  progress.next_draw = Clock::now();
}

void show_progress(std::int64_t done) {
  if (!progress.shown) return;
  const Clock::time_point now = Clock::now();
  if (now < progress.next_draw) return;
  progress.next_draw = now + redraw_spacing;
  draw(done);
}

void end_progress() {
  if (!progress.shown) return;
  // Blanks as many columns as the last line had bytes; before any drawing that is none.
  std::fprintf(stderr, "\r%*s\r", static_cast<int>(progress.line_length), "");
  std::fflush(stderr);
  progress.shown = false;
}
