// What a terminal of the given size shows after the bytes a run wrote to it:
//
//   terminal_replay OUTPUT COLUMNSxROWS CELL_WIDTHxCELL_HEIGHT PREFIX
//
// writes PREFIX-N.png (the pixels: sixels, kitty's images), PREFIX-N.box (where pictures
// drew: "LEFT TOP WIDTH HEIGHT", nothing where none did), PREFIX-N.txt (the cells'
// characters) and PREFIX-N.cells (each cell's character and colours, see terminal_replay.h)
// for the screen as it stood before each time it was erased whole (N from 1; erasures of
// a blank screen are left out), and PREFIX-end.* for the screen at the end; prints N.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "support/terminal_replay.h"

namespace {

bool write_text(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
  return static_cast<bool>(file);
}

// The rectangle around every pixel a picture drew, as "LEFT TOP WIDTH HEIGHT".
std::string drawn_box(const std::vector<std::uint32_t>& pixels, int width, int height) {
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (pixels[static_cast<std::size_t>(y) * width + x] == own_color) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return "";
  return std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right - left + 1) +
         " " + std::to_string(bottom - top + 1) + "\n";
}

bool write_screen(const TerminalReplay& replay, const std::string& name) {
  const int width = replay.columns * replay.cell_width, height = replay.rows * replay.cell_height;
  const std::vector<std::uint32_t> pixels = replay_pixels(replay);
  return write_replay_png(name + ".png", width, height, pixels) &&
         write_text(name + ".box", drawn_box(pixels, width, height)) &&
         write_text(name + ".txt", replay_text(replay)) && write_text(name + ".cells", replay_cells(replay));
}

bool read_size(const char* text, int& a, int& b) {
  return std::sscanf(text, "%dx%d", &a, &b) == 2 && a > 0 && b > 0 && a <= 1000 && b <= 1000;
}

}  // namespace

int main(int argc, char** argv) {
  int columns = 0, rows = 0, cell_width = 0, cell_height = 0;
  if (argc != 5 || !read_size(argv[2], columns, rows) || !read_size(argv[3], cell_width, cell_height)) {
    std::fprintf(stderr, "usage: terminal_replay OUTPUT COLUMNSxROWS CELL_WIDTHxCELL_HEIGHT PREFIX\n");
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (!file && !file.eof()) {
    std::fprintf(stderr, "terminal_replay: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string prefix = argv[4];
  TerminalReplay replay;
  start_replay(replay, columns, rows, cell_width, cell_height);
  int screens = 0;
  bool written = true;
  replay.before_clear = [&](const TerminalReplay& shown) {
    if (replay_shows_anything(shown)) written = write_screen(shown, prefix + "-" + std::to_string(++screens)) && written;
  };
  feed_replay(replay, bytes);
  written = write_screen(replay, prefix + "-end") && written;
  if (!written) {
    std::fprintf(stderr, "terminal_replay: cannot write %s-*\n", prefix.c_str());
    return 1;
  }
  std::printf("%d\n", screens);
  return 0;
}
