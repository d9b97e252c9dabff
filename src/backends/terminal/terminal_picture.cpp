/*
 * Turns the screen's colour numbers into escape sequences for a terminal, either as a real picture
 * or as coloured symbols in its cells. choose_format settles the kind of output from the
 * terminal's answers and the environment, and set_picture_format stores it. set_terminal_size
 * works out the places for both kinds. append_graphics_frame reads that stored state, so both
 * setters belong before the first frame, and set_terminal_size again after each resize.
 */
#include "backends/terminal/terminal_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "backends/terminal/kitty_picture.h"
#include "backends/terminal/symbols_picture.h"
#include "screen/picture.h"
#include "screen/screen.h"

namespace {

// Ids of the program's own for its kitty images: each frame takes the other one.
constexpr int kitty_image_ids[2] = {7401, 7402};
// Its parity picks the id of the next image. It moves on only after a picture was made, so a
// failed frame leaves the turn unchanged.
int kitty_frames = 0;

PictureFormat format;
TerminalSize size;
FramePlace place;
SymbolsPlace symbols_place;
SymbolCells shown;  // what the terminal shows in symbols mode
Picture picture;

// An override from the environment; true when one is given (and valid).
template <typename Mode, std::size_t n>
bool override_from(const char* variable, const char* const (&names)[n], const Mode (&modes)[n],
                   Mode& mode) {
  const char* value = std::getenv(variable);
  // An empty variable counts as unset and gives no warning.
  if (!value || !*value) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::string_view(value) == names[i]) {
      // Names and modes pair up by index; the shared n makes the compiler refuse lists of
      // different lengths.
      mode = modes[i];
      return true;
    }
  }
  std::fprintf(stderr, "vorelint: %s=%s is none of the known values; ignored\n", variable, value);
  return false;
}

bool environment_says_direct_colors() {
  const char* value = std::getenv("COLORTERM");
  // A string_view must not be built from a null pointer, hence the empty text for an unset
  // variable.
  const std::string_view colorterm = value ? value : "";
  return colorterm == "truecolor" || colorterm == "24bit";
}

// mlterm takes exact 0-255 sixel colours; it names itself to its programs in MLTERM.
bool mlterm() {
  const char* version = std::getenv("MLTERM");
  const char* term = std::getenv("TERM");
  return (version && *version) || (term && std::string_view(term).starts_with("mlterm"));
}

// The screen's 640 x 480 colour numbers at the place's size: enlarged `scale` times, or
// shrunk (scale 0), each pixel of the picture the screen's pixel under it.
void fill_picture(int scale) {
  const int width = scale >= 1 ? graphics_width * scale : place.width;
  const int height = scale >= 1 ? graphics_height * scale : place.height;
  picture.width = width;
  picture.height = height;
  picture.colors.resize(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* line = &picture.colors[static_cast<std::size_t>(y) * width];
    // Row 0 is a multiple of every scale, so it is always built from the screen and there is a row
    // above to copy.
    if (scale >= 1 && y % scale != 0) {
      std::copy_n(line - width, width, line);  // the row above again
      continue;
    }
    // The division comes before the last multiplication, so that it yields a whole source row: at
    // height 960, y = 6 gives row 3, which starts at 3 * 640.
    const std::uint8_t* source = &screen.pixels[y * graphics_height / height * graphics_width];
    if (scale == 1) {
      std::copy_n(source, width, line);
    } else if (scale >= 2) {
      for (int x = 0; x < graphics_width; ++x) {
        for (int copy = 0; copy < scale; ++copy) line[x * scale + copy] = source[x];
      }
    } else {
      // Nearest pixel by rounding down: at width 490 the last x, 489, reads source pixel 638, so
      // the index stays inside the row.
      for (int x = 0; x < width; ++x) line[x] = source[x * graphics_width / width];
    }
  }
}

void append_position(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

// Kitty graphics win over sixels, and symbols are the fallback; iTerm2 images are chosen only
// through the override. The overrides run last and leave the detected value alone when they are
// unset or unknown.
PictureFormat choose_format(const TerminalAnswers& answers, bool terminfo_direct_colors) {
  PictureFormat chosen;
  chosen.pixels = answers.kitty ? PixelMode::kitty
                  : answers.sixels ? PixelMode::sixels
                                   : PixelMode::symbols;
  chosen.direct_colors = terminfo_direct_colors || answers.kitty || environment_says_direct_colors();
  chosen.sixel_colors = mlterm() ? SixelColors::bytes : SixelColors::percent;
  static const char* const pixel_names[] = {"kitty", "sixels", "iterm2", "symbols"};
  static const PixelMode pixel_modes[] = {PixelMode::kitty, PixelMode::sixels, PixelMode::iterm2,
                                          PixelMode::symbols};
  override_from("VORELINT_TERMINAL_PIXELS", pixel_names, pixel_modes, chosen.pixels);
  // 256 colours hold none of the 16 but black and white: those are the 16 ANSI ones.
  static const char* const color_names[] = {"truecolor", "256", "16"};
  static const bool direct[] = {true, false, false};
  override_from("VORELINT_TERMINAL_COLORS", color_names, direct, chosen.direct_colors);
  return chosen;
}

// Example without a limit cutting in: 200 x 50 cells of 10 x 20 pixels leave 49 rows, so 2000 x
// 980 pixels and scale 2. The 1280 x 960 picture covers 128 x 48 cells, from column 37 and row 1.
FramePlace place_pixels(const TerminalSize& terminal) {
  FramePlace frame;
  // Unless both cell sizes are known, FramePlace's own defaults stand in, which also keeps the
  // divisions below from dividing by zero.
  if (terminal.cell_width > 0 && terminal.cell_height > 0) {
    frame.cell_width = terminal.cell_width;
    frame.cell_height = terminal.cell_height;
  }
  const int free_rows = std::max(terminal.rows - 1, 1);
  // In wide numbers, whatever the terminal said, and never more than the largest picture.
  std::int64_t room_width = std::int64_t{std::max(terminal.columns, 1)} * frame.cell_width;
  std::int64_t room_height = std::int64_t{free_rows} * frame.cell_height;
  if (terminal.largest_width > 0) room_width = std::min<std::int64_t>(room_width, terminal.largest_width);
  if (terminal.largest_height > 0) room_height = std::min<std::int64_t>(room_height, terminal.largest_height);
  room_width = std::min<std::int64_t>(room_width, largest_picture_width);
  room_height = std::min<std::int64_t>(room_height, largest_picture_height);
  frame.scale = static_cast<int>(std::min(room_width / graphics_width, room_height / graphics_height));
  frame.width = graphics_width * frame.scale;
  frame.height = graphics_height * frame.scale;
  if (frame.scale == 0) {
    // Too small for 640 x 480: a room of 640 x 368 gives width 490 and height 367. The minimum of
    // 4 keeps the height at 3 or more.
    frame.width = static_cast<int>(std::max<std::int64_t>(std::min(room_width, room_height * 4 / 3), 4));
    frame.height = frame.width * 3 / 4;
  }
  // Rounded up, so that a partly covered cell counts as covered.
  frame.columns = (frame.width + frame.cell_width - 1) / frame.cell_width;
  frame.rows = (frame.height + frame.cell_height - 1) / frame.cell_height;
  frame.left = 1 + std::max(terminal.columns - frame.columns, 0) / 2;
  frame.top = 1 + std::max(free_rows - frame.rows, 0) / 2;
  return frame;
}

void set_picture_format(const PictureFormat& chosen) { format = chosen; }

void set_terminal_size(const TerminalSize& terminal) {
  size = terminal;
  place = place_pixels(size);
  symbols_place = place_symbols(size.columns, size.rows, size.cell_width, size.cell_height);
  // The recorded cells belong to the old grid and cannot be compared with the new one.
  shown.clear();
}

// Returns false when a kitty or iTerm2 picture could not be made. The frame is built in a string
// of its own, so out then stays untouched, without a stray cursor move.
bool append_graphics_frame(std::string& out, bool whole) {
  if (format.pixels == PixelMode::symbols) {
    const SymbolCells cells = draw_symbols(symbols_place, screen.pixels.data());
    if (whole) shown.assign(cells.size(), SymbolCell{});  // the terminal was cleared
    append_symbol_changes(out, cells, shown, symbols_place.columns, format.direct_colors);
    return true;
  }
  std::string frame;
  append_position(frame, place.top, place.left);
  // Sixels take the screen's pixels and enlarge them as they go; PNGs are made at size.
  fill_picture(format.pixels == PixelMode::sixels && place.scale >= 1 ? 1 : place.scale);
  switch (format.pixels) {
    case PixelMode::sixels:
      // A shrunk picture has scale 0 but is already at its final size, so it goes out at factor 1.
      append_sixels(frame, picture, std::max(place.scale, 1), format.sixel_colors);
      break;
    case PixelMode::kitty:
      if (!append_kitty_picture(frame, picture, kitty_image_ids[kitty_frames % 2])) return false;
      // Deleted after the new picture is in the text, so the old one stays until its replacement
      // is there. The first frame shows 7401 and deletes 7402, the second the reverse.
      frame += kitty_delete(kitty_image_ids[++kitty_frames % 2]);  // the last frame's
      break;
    case PixelMode::iterm2:
      if (!append_iterm2_picture(frame, picture)) return false;
      break;
    case PixelMode::symbols: break;
  }
  out += frame;
  return true;
}

const char* clear_pictures_text(PixelMode pixels) {
  return pixels == PixelMode::kitty ? kitty_clear : "";
}
