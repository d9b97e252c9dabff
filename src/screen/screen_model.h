#pragma once
// The in-memory screen's record and its sizes: both display modes, the text cursor and
// colour, the graphics viewport, the 16 colours, and the count of writes by which a face
// knows that the screen changed. The services write the one screen (screen.h); a face
// reads it through face.h.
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
  // Bumped by every write. A face that remembers the count it last showed knows the
  // screen has changed since when the count differs.
  std::uint64_t writes = 0;
};

struct Rgb {
  std::uint8_t red, green, blue;
};
extern const std::array<Rgb, 16> palette;
