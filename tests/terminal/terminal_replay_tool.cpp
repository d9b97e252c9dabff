// What a terminal of the given size shows after the bytes a run wrote to it:
//
//   terminal_replay OUTPUT COLUMNSxROWS CELL_WIDTHxCELL_HEIGHT PREFIX
//
// writes PREFIX-N.png (the pixels: sixels, kitty's images), PREFIX-N.txt (the cells'
// characters) and PREFIX-N.cells (each cell's character and colours, see terminal_replay.h)
// for the screen as it stood before each time it was erased whole (N from 1; erasures of
// a blank screen are left out), and PREFIX-end.* for the screen at the end; prints N.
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

bool write_screen(const TerminalReplay& replay, const std::string& name) {
  return write_replay_png(name + ".png", replay.columns * replay.cell_width,
                          replay.rows * replay.cell_height, replay_pixels(replay)) &&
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
