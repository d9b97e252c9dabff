#pragma once
// The one in-memory screen: both display modes, the text cursor and colour, and the
// graphics viewport. The services write it; the backends only show it.
#include <array>
#include <cstdint>

constexpr int graphics_width = 640;
constexpr int graphics_height = 480;
constexpr int text_columns = 80;
constexpr int graphics_text_rows = 30;
constexpr int text_mode_rows = 25;
constexpr int cell_width = 8;
constexpr int cell_height = 16;

enum class ScreenMode : int { text = 0, graphics = 12 };

struct TextCell {
  unsigned char character = ' ';
  unsigned char attribute = 7;  // 0 to 31; 16 to 31 blink
};

// Inclusive pixel bounds, in screen coordinates.
struct Viewport {
  int left = 0, top = 0, right = graphics_width - 1, bottom = graphics_height - 1;
};

struct Screen {
  ScreenMode mode = ScreenMode::text;
  std::array<std::uint8_t, graphics_width * graphics_height> pixels{};  // mode 12
  std::array<TextCell, text_columns * text_mode_rows> cells{};           // mode 0
  int cursor_row = 1;
  int cursor_column = 1;  // 81 after a print that filled the row: the next glyph wraps
  int text_color = 7;
  Viewport viewport;
  bool changed = true;  // set by every write, cleared by the backend that shows it
};

extern Screen screen;

struct Rgb {
  std::uint8_t red, green, blue;
};
extern const std::array<Rgb, 16> palette;

// The screen as the program finds it when it starts: the 80 x 25 text mode, blank.
void reset_screen();

int text_rows();  // of the current mode: 30 or 25

inline std::uint8_t& pixel_at(int x, int y) { return screen.pixels[y * graphics_width + x]; }
inline TextCell& cell_at(int row, int column) {
  return screen.cells[(row - 1) * text_columns + (column - 1)];
}
