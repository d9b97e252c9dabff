// The terminal pictures of the graphics screen. All of the program's chafa calls are here.
#include "backends/terminal/terminal_picture.h"

#include <chafa.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "screen/screen.h"

extern char** environ;

namespace {

ChafaTermInfo* term_info = nullptr;
ChafaCanvas* canvas = nullptr;
PictureFormat format;
FramePlace place;
std::vector<guint8> rgb;  // the picture as chafa takes it, three bytes a pixel

bool has(ChafaTermSeq sequence) { return chafa_term_info_have_seq(term_info, sequence); }

PixelMode detected_pixels() {
  if (has(CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1)) return PixelMode::kitty;
  if (has(CHAFA_TERM_SEQ_BEGIN_SIXELS)) return PixelMode::sixels;
  if (has(CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE)) return PixelMode::iterm2;
  return PixelMode::symbols;
}

ColorDepth detected_colors() {
  if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT)) return ColorDepth::truecolor;
  if (has(CHAFA_TERM_SEQ_SET_COLOR_FGBG_256)) return ColorDepth::indexed256;
  return ColorDepth::indexed16;
}

// An override from the environment; true when one is given (and valid).
template <typename Mode, std::size_t n>
bool override_from(const char* variable, const char* const (&names)[n], const Mode (&modes)[n],
                   Mode& mode) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::string_view(value) == names[i]) {
      mode = modes[i];
      return true;
    }
  }
  std::fprintf(stderr, "vorelint: %s=%s is none of the known values; ignored\n", variable, value);
  return false;
}

ChafaPixelMode chafa_pixels(PixelMode pixels) {
  switch (pixels) {
    case PixelMode::sixels: return CHAFA_PIXEL_MODE_SIXELS;
    case PixelMode::kitty: return CHAFA_PIXEL_MODE_KITTY;
    case PixelMode::iterm2: return CHAFA_PIXEL_MODE_ITERM2;
    case PixelMode::symbols: break;
  }
  return CHAFA_PIXEL_MODE_SYMBOLS;
}

// Pictures are sent in full colour (the sixel encoder builds its palette from the 16
// colours); symbols in what the terminal takes.
ChafaCanvasMode chafa_colors() {
  if (format.pixels != PixelMode::symbols) return CHAFA_CANVAS_MODE_TRUECOLOR;
  switch (format.colors) {
    case ColorDepth::truecolor: return CHAFA_CANVAS_MODE_TRUECOLOR;
    case ColorDepth::indexed256: return CHAFA_CANVAS_MODE_INDEXED_240;
    case ColorDepth::indexed16: break;
  }
  return CHAFA_CANVAS_MODE_INDEXED_16;
}

void set_symbols(ChafaCanvasConfig* config) {
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(
      CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_BORDER | CHAFA_SYMBOL_TAG_SPACE));
  chafa_symbol_map_remove_by_tags(symbols, static_cast<ChafaSymbolTags>(
      CHAFA_SYMBOL_TAG_WIDE | CHAFA_SYMBOL_TAG_BAD));
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_symbol_map_unref(symbols);
}

// The picture at the place's size: enlarged by whole pixels and padded with colour 0 to
// whole cells for a pixel mode, so that chafa copies it pixel for pixel; else as it is.
void fill_picture(int& width, int& height) {
  width = graphics_width;
  height = graphics_height;
  if (place.scale >= 1) {
    width = place.columns * place.cell_width;
    height = place.rows * place.cell_height;
  }
  rgb.assign(static_cast<std::size_t>(width) * height * 3, 0);
  int scale = std::max(place.scale, 1);
  for (int y = 0; y < graphics_height * scale; ++y) {
    guint8* line = &rgb[static_cast<std::size_t>(y) * width * 3];
    const std::uint8_t* source = &screen.pixels[(y / scale) * graphics_width];
    for (int x = 0; x < graphics_width * scale; ++x) {
      const Rgb& color = palette[source[x / scale]];
      line[3 * x] = color.red;
      line[3 * x + 1] = color.green;
      line[3 * x + 2] = color.blue;
    }
  }
}

void append_position(std::string& out, int row, int column) {
  out += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// Chafa ends each row of symbols with a newline; each row goes to its own place instead.
void append_symbol_rows(std::string& out, std::string_view rows) {
  int row = place.top;
  for (;;) {
    std::size_t end = rows.find('\n');
    append_position(out, row++, place.left);
    out += rows.substr(0, end);
    if (end == std::string_view::npos) break;
    rows.remove_prefix(end + 1);
  }
  out += "\x1b[0m";
}

}  // namespace

PictureFormat open_terminal_pictures() {
  term_info = chafa_term_db_detect(chafa_term_db_get_default(), environ);
  format.pixels = detected_pixels();
  format.colors = detected_colors();
  static const char* const pixel_names[] = {"kitty", "sixels", "iterm2", "symbols"};
  static const PixelMode pixel_modes[] = {PixelMode::kitty, PixelMode::sixels, PixelMode::iterm2,
                                          PixelMode::symbols};
  static const char* const color_names[] = {"truecolor", "256", "16"};
  static const ColorDepth color_depths[] = {ColorDepth::truecolor, ColorDepth::indexed256,
                                            ColorDepth::indexed16};
  bool forced = override_from("VORELINT_TERMINAL_PIXELS", pixel_names, pixel_modes, format.pixels);
  forced |= override_from("VORELINT_TERMINAL_COLORS", color_names, color_depths, format.colors);
  // A forced mode needs sequences the database may not list for this terminal.
  if (forced) {
    ChafaTermInfo* fallback = chafa_term_db_get_fallback_info(chafa_term_db_get_default());
    chafa_term_info_supplement(term_info, fallback);
    chafa_term_info_unref(fallback);
  }
  return format;
}

void close_terminal_pictures() {
  if (canvas) chafa_canvas_unref(canvas);
  if (term_info) chafa_term_info_unref(term_info);
  canvas = nullptr;
  term_info = nullptr;
}

FramePlace place_frame(PixelMode pixels, const TerminalSize& size) {
  FramePlace frame;
  const bool known = size.cell_width > 0 && size.cell_height > 0;
  if (pixels == PixelMode::symbols) {
    // A cell is taken as twice as high as wide unless the terminal tells its pixels.
    const int width = known ? size.cell_width : 1, height = known ? size.cell_height : 2;
    frame.columns = size.columns;
    frame.rows = (frame.columns * width * 3 + 2 * height) / (4 * height);  // to nearest
    if (frame.rows > size.rows) {
      frame.rows = size.rows;
      frame.columns = std::min(size.columns, (8 * frame.rows * height + 3 * width) / (6 * width));
    }
    frame.columns = std::max(frame.columns, 1);
    frame.rows = std::max(frame.rows, 1);
    frame.left = 1 + (size.columns - frame.columns) / 2;
    frame.top = 1 + std::max(size.rows - frame.rows, 0) / 2;
    return frame;
  }
  if (known) {
    frame.cell_width = size.cell_width;
    frame.cell_height = size.cell_height;
  }
  const int free_rows = std::max(size.rows - 1, 1);
  const int room_width = size.columns * frame.cell_width;
  const int room_height = free_rows * frame.cell_height;
  frame.scale = std::min(room_width / graphics_width, room_height / graphics_height);
  int width = graphics_width * frame.scale, height = graphics_height * frame.scale;
  if (frame.scale == 0) {
    width = std::max(std::min(room_width, room_height * 4 / 3), 4);
    height = width * 3 / 4;
  }
  frame.columns = (width + frame.cell_width - 1) / frame.cell_width;
  frame.rows = (height + frame.cell_height - 1) / frame.cell_height;
  frame.left = 1 + std::max(size.columns - frame.columns, 0) / 2;
  frame.top = 1 + std::max(free_rows - frame.rows, 0) / 2;
  return frame;
}

void set_frame_place(const FramePlace& new_place) {
  place = new_place;
  if (canvas) chafa_canvas_unref(canvas);
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_geometry(config, place.columns, place.rows);
  chafa_canvas_config_set_cell_geometry(config, place.cell_width, place.cell_height);
  chafa_canvas_config_set_pixel_mode(config, chafa_pixels(format.pixels));
  chafa_canvas_config_set_canvas_mode(config, chafa_colors());
  // The screen has 16 flat colours: no dithering, no contrast stretching.
  chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
  chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
  chafa_canvas_config_set_optimizations(config, CHAFA_OPTIMIZATION_ALL);
  if (format.pixels == PixelMode::symbols) set_symbols(config);
  canvas = chafa_canvas_new(config);
  chafa_canvas_config_unref(config);
}

void append_graphics_frame(std::string& out) {
  int width = 0, height = 0;
  fill_picture(width, height);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGB8, rgb.data(), width, height, width * 3);
  GString* text = chafa_canvas_print(canvas, term_info);
  if (format.pixels == PixelMode::symbols) {
    append_symbol_rows(out, std::string_view(text->str, text->len));
  } else {
    out += clear_pictures_text(format.pixels);  // the last picture, where pictures pile up
    append_position(out, place.top, place.left);
    out.append(text->str, text->len);
  }
  g_string_free(text, TRUE);
}

const char* clear_pictures_text(PixelMode pixels) {
  return pixels == PixelMode::kitty ? "\x1b_Ga=d,d=A\x1b\\" : "";
}
