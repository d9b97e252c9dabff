/*
 * Plays the bytes a program writes to a terminal into a model of that terminal, so that tests can
 * ask what it would show. Bytes are queued and taken off one whole character or escape sequence at
 * a time; what is cut short waits for the next feed. Text and colours go into a grid of cells,
 * sixel images into a pixel layer, and kitty graphics into stored images with placements on top of
 * that layer. The replay must be given its size before it is fed, since the grid and the pixel
 * layer are allocated then. The query functions at the end read this state without changing it.
 */
#include "support/terminal_replay.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "files/png_file.h"
#include "screen/cp437.h"
#include "screen/screen.h"
#include "support/sixel_decoder.h"

namespace {

// Starts with one 0, so callers may read the first value unchecked, and an empty parameter counts
// as 0: "1;;5" gives 1, 0, 5. Other characters are skipped. A value takes no more digits once it
// has reached 1000000, which keeps it from overflowing.
std::vector<int> numbers(std::string_view text) {
  std::vector<int> out{0};
  for (char c : text) {
    if (c == ';' || c == ':') out.push_back(0);
    else if (c >= '0' && c <= '9' && out.back() < 1000000) out.back() = out.back() * 10 + (c - '0');
  }
  return out;
}

// Row and column count from 0 and are not checked here; callers keep them inside the grid.
ReplayCell& cell(TerminalReplay& replay, int row, int column) {
  return replay.cells[static_cast<std::size_t>(row) * replay.columns + column];
}

int pixel_width(const TerminalReplay& replay) { return replay.columns * replay.cell_width; }
int pixel_height(const TerminalReplay& replay) { return replay.rows * replay.cell_height; }

// Blanks the columns from `from` up to but not including `to`, clipped to the row's width. The
// blanks take the current background, so erasing with a colour set paints with it.
void erase(TerminalReplay& replay, int row, int from, int to) {
  for (int column = std::max(from, 0); column < std::min(to, replay.columns); ++column) {
    cell(replay, row, column) = {U' ', own_color, replay.bg};
  }
}

// The hook runs first, while the old picture is still there to be looked at. The cursor stays, and
// so do the stored kitty images: just their placements go.
void clear_screen(TerminalReplay& replay) {
  if (replay.before_clear) replay.before_clear(replay);
  for (int row = 0; row < replay.rows; ++row) erase(replay, row, 0, replay.columns);
  std::fill(replay.sixel_pixels.begin(), replay.sixel_pixels.end(), own_color);
  replay.placements.clear();
}

// The PC's colour of an ANSI one: their numbers run red-green-blue, the PC's blue-green-red.
std::uint32_t ansi_color(int ansi, bool bright) {
  // ANSI 1 is red, which is 4 in the PC's order; its bright form is 4 + 8 = 12.
  constexpr int pc_of_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const Rgb& rgb = palette[pc_of_ansi[ansi & 7] + (bright ? 8 : 0)];
  return static_cast<std::uint32_t>(rgb.red) << 16 | rgb.green << 8 | rgb.blue;
}

// The ANSI number of the foreground is kept beside its RGB value, because bold may come before or
// after the colour: "1;31" and "31;1" must both end as bright red. An empty parameter list arrives
// as a single 0 and so resets everything.
void select_graphic_rendition(TerminalReplay& replay, const std::vector<int>& values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    if (v == 0) {
      replay.fg = replay.bg = own_color;
      replay.bold = false;
      replay.fg_ansi = -1;
    } else if (v == 1) replay.bold = true;
    else if (v >= 30 && v <= 37) replay.fg_ansi = v - 30;
    else if (v >= 90 && v <= 97) replay.fg_ansi = v - 90 + 8;
    else if (v >= 40 && v <= 47) replay.bg = ansi_color(v - 40, false);
    else if (v >= 100 && v <= 107) replay.bg = ansi_color(v - 100, true);
    else if (v == 39) replay.fg = own_color, replay.fg_ansi = -1;
    else if (v == 49) replay.bg = own_color;
    else if ((v == 38 || v == 48) && i + 4 < values.size() && values[i + 1] == 2) {
      // Direct colour: 38;2;255;128;0 sets the foreground to 0xFF8000, and 48 does the same for
      // the background.
      const std::uint32_t rgb = static_cast<std::uint32_t>(values[i + 2] & 255) << 16 |
                                (values[i + 3] & 255) << 8 | (values[i + 4] & 255);
      (v == 38 ? replay.fg : replay.bg) = rgb;
      // Without this the last step of the function would put the earlier ANSI colour back over the
      // RGB one.
      if (v == 38) replay.fg_ansi = -1;
      // Steps over the mode and the three components, which would otherwise be read as codes of
      // their own.
      i += 4;
    }
  }
  // Settled after all the values, when both the colour and the boldness are known. A direct or
  // default foreground has -1 here and is not brightened by bold.
  if (replay.fg_ansi >= 0) replay.fg = ansi_color(replay.fg_ansi & 7, replay.fg_ansi >= 8 || replay.bold);
}

// Carries out one CSI sequence, given what stands between the bracket and the final byte. Final
// bytes not listed are passed over.
void control_sequence(TerminalReplay& replay, std::string_view parameters, char final_byte) {
  if (!parameters.empty() && (parameters[0] == '?' || parameters[0] == '>')) return;  // modes
  const std::vector<int> values = numbers(parameters);
  const int first = values[0];
  switch (final_byte) {
    case 'H':
    case 'f':
      // The sequence counts from 1 and the replay from 0, and a missing or zero value means 1:
      // "5;10" goes to row 4, column 9. Positions beyond the grid stop at its edge.
      replay.row = std::clamp((first ? first : 1) - 1, 0, replay.rows - 1);
      replay.column = std::clamp((values.size() > 1 && values[1] ? values[1] : 1) - 1, 0, replay.columns - 1);
      break;
    // In the relative moves a count of 0 or none means one step, and the cursor stops at the edge.
    case 'A': replay.row = std::max(replay.row - std::max(first, 1), 0); break;
    case 'B': replay.row = std::min(replay.row + std::max(first, 1), replay.rows - 1); break;
    case 'C': replay.column = std::min(replay.column + std::max(first, 1), replay.columns - 1); break;
    case 'D': replay.column = std::max(replay.column - std::max(first, 1), 0); break;
    case 'G': replay.column = std::clamp(std::max(first, 1) - 1, 0, replay.columns - 1); break;
    case 'J':
      // Of the erasing forms, the whole screen (2) and, below, the rest of the line (0) are
      // carried out; others change nothing.
      if (first == 2) clear_screen(replay);
      break;
    case 'K':
      if (first == 0) erase(replay, replay.row, replay.column, replay.columns);
      break;
    case 'm': select_graphic_rendition(replay, values); break;
    default: break;
  }
}

// A sixel image (DCS to ST), drawn from the cursor's cell.
void draw_sixels(TerminalReplay& replay, std::string_view image) {
  // An image that fails to decode leaves the pixels as they were. One that reaches past the right
  // or bottom edge is cut there, and the cursor does not move.
  const DecodedSixels decoded = decode_sixels(image);
  if (!decoded.error.empty()) return;
  const int left = replay.column * replay.cell_width, top = replay.row * replay.cell_height;
  // Space 3 has components of 0 to 255; otherwise they are percentages, rounded to the nearest
  // level: 50 becomes (12750 + 50) / 100 = 128.
  auto level = [](int space, int value) {
    return static_cast<std::uint32_t>(space == 3 ? std::clamp(value, 0, 255) : (std::clamp(value, 0, 100) * 255 + 50) / 100);
  };
  for (int y = 0; y < decoded.height && top + y < pixel_height(replay); ++y) {
    for (int x = 0; x < decoded.width && left + x < pixel_width(replay); ++x) {
      const int color = decoded.registers[static_cast<std::size_t>(y) * decoded.width + x];
      if (color < 0) continue;  // not drawn: what was there stays
      const std::array<int, 4>& c = decoded.colors[static_cast<std::size_t>(color)];
      replay.sixel_pixels[static_cast<std::size_t>(top + y) * pixel_width(replay) + left + x] =
          level(c[0], c[1]) << 16 | level(c[0], c[2]) << 8 | level(c[0], c[3]);
    }
  }
}

// Gathers six bits per character and writes a byte whenever eight are there. Padding and line
// breaks are skipped, and bits left over at the end are dropped. "TWE=" gives 19, 22, 4 and so the
// bytes 77 and 97, "Ma".
std::string from_base64(std::string_view text) {
  std::string out;
  unsigned value = 0;
  int bits = 0;
  for (char c : text) {
    int digit;
    if (c >= 'A' && c <= 'Z') digit = c - 'A';
    else if (c >= 'a' && c <= 'z') digit = c - 'a' + 26;
    else if (c >= '0' && c <= '9') digit = c - '0' + 52;
    else if (c == '+') digit = 62;
    else if (c == '/') digit = 63;
    else continue;
    value = value << 6 | static_cast<unsigned>(digit);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((value >> bits) & 0xFF);
    }
  }
  return out;
}

// A reading position in bytes owned by the caller, which must outlive the decoding.
struct PngSource {
  std::string_view bytes;
  std::size_t at = 0;
};

void read_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
  // png_error does not return: it jumps back to the setjmp in decode_png, so the copy below never
  // runs past the end.
  if (source->at + length > source->bytes.size()) png_error(png, "short");
  std::memcpy(data, source->bytes.data() + source->at, length);
  source->at += length;
}

// A PNG file of any kind as 0xRRGGBB pixels; false when it is no PNG.
bool decode_png(std::string_view bytes, KittyImage& image) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  PngSource source{bytes};
  std::vector<png_byte> row;
  // A failed set-up and any later libpng error both end here. The image may then be partly filled,
  // so the caller must not use it on false.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, read_bytes);
  png_read_info(png, info);
  // These conversions bring palette, grey, 16-bit and transparent files to three bytes a pixel,
  // which the loop below counts on. They must be set before png_read_update_info, and the row size
  // asked for after it.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_strip_alpha(png);
  png_set_gray_to_rgb(png);
  png_read_update_info(png, info);
  image.width = static_cast<int>(png_get_image_width(png, info));
  image.height = static_cast<int>(png_get_image_height(png, info));
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  row.resize(png_get_rowbytes(png, info));
  for (int y = 0; y < image.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int x = 0; x < image.width; ++x) {
      image.pixels[static_cast<std::size_t>(y) * image.width + x] =
          static_cast<std::uint32_t>(row[3 * x]) << 16 | row[3 * x + 1] << 8 | row[3 * x + 2];
    }
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

// Reads "a=T,f=100,i=7" into one number per single-letter key. A letter as value comes out as 0,
// which is why the action is looked up in the text itself. A key given twice keeps its last value.
std::map<char, int> kitty_keys(std::string_view control) {
  std::map<char, int> keys;
  for (std::size_t at = 0; at < control.size();) {
    const std::size_t end = std::min(control.find(',', at), control.size());
    const std::string_view pair = control.substr(at, end - at);
    if (pair.size() >= 2 && pair[1] == '=') keys[pair[0]] = numbers(pair.substr(2))[0];
    at = end + 1;
  }
  return keys;
}

// An image may come in several commands: the first, "a=T,f=100,i=7,m=1", says what it is, and the
// later ones carry "m=1" or, at the end, "m=0". Control text held from before marks such a series
// as still open.
void kitty_command(TerminalReplay& replay, std::string_view body) {
  const std::size_t semicolon = body.find(';');
  const std::string_view control = body.substr(0, semicolon);
  const std::string_view data = semicolon == std::string_view::npos ? "" : body.substr(semicolon + 1);
  const bool continued = !replay.kitty_control.empty();
  if (!continued) replay.kitty_control = std::string(control);
  replay.kitty_data += data;
  std::map<char, int> keys = kitty_keys(control);
  if (keys.count('m') && keys['m'] == 1) return;  // more chunks follow
  // From here on the keys are those of the first command, since a closing "m=0" names neither
  // action nor image.
  keys = kitty_keys(replay.kitty_control);
  const std::string payload = from_base64(replay.kitty_data);
  const std::string_view action = replay.kitty_control.find("a=T") != std::string::npos ? "T"
                                  : replay.kitty_control.find("a=d") != std::string::npos ? "d"
                                                                                         : "";
  if (action == "T") {
    KittyImage image;
    if (decode_png(payload, image)) {
      const int id = keys['i'];
      replay.images[id] = std::move(image);
      // An image sent again under the same number replaces the old one together with its
      // placement; the running count then places it above others of equal z.
      std::erase_if(replay.placements, [&](const KittyPlacement& p) { return p.id == id; });
      replay.placements.push_back({id, replay.row, replay.column, keys.count('z') ? keys['z'] : 0,
                                   ++replay.placed});
    }
  } else if (action == "d") {
    if (replay.kitty_control.find("d=A") != std::string::npos) {
      // Deleting all images empties the screen of pictures as a clear does, so the hook gets its
      // look first here too.
      if (replay.before_clear) replay.before_clear(replay);
      replay.images.clear();
      replay.placements.clear();
    } else if (replay.kitty_control.find("d=I") != std::string::npos) {
      const int id = keys['i'];
      replay.images.erase(id);
      std::erase_if(replay.placements, [&](const KittyPlacement& p) { return p.id == id; });
    }
  }
  // Emptied so that the next command is taken as a new one and not as a further chunk.
  replay.kitty_control.clear();
  replay.kitty_data.clear();
}

// A DCS string is a sixel image when just digits and semicolons stand before its "q"; the frame
// around it is put back because the decoder expects the whole sequence. Titles and other strings
// have no effect.
void string_command(TerminalReplay& replay, char kind, std::string_view body) {
  if (kind == 'P') {
    const std::size_t q = body.find('q');
    if (q != std::string_view::npos && body.substr(0, q).find_first_not_of("0123456789;") == std::string_view::npos) {
      draw_sixels(replay, "\x1bP" + std::string(body) + "\x1b\\");
    }
  } else if (kind == '_' && !body.empty() && body[0] == 'G') {
    kitty_command(replay, body.substr(1));
  }
}

// There is no wrapping: after the last cell the column equals the number of columns, and further
// characters are dropped until the cursor moves.
void put_character(TerminalReplay& replay, char32_t symbol) {
  if (replay.column < replay.columns) {
    cell(replay, replay.row, replay.column) = {symbol, replay.fg, replay.bg};
    ++replay.column;
  }
}

// The length of the UTF-8 character at the start, 0 if incomplete.
std::size_t utf8_character(std::string_view bytes, char32_t& symbol) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  const std::size_t length = first < 0x80 ? 1 : first < 0xE0 ? 2 : first < 0xF0 ? 3 : 4;
  if (bytes.size() < length) return 0;
  // The mask keeps the payload bits of the first byte. For E2 96 88 the length is 3 and the mask
  // 0x0F, so 2 is followed by 0x16 and 0x08, giving U+2588.
  symbol = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) symbol = symbol << 6 | (static_cast<unsigned char>(bytes[i]) & 0x3F);
  return length;
}

// One sequence or character from the start of `pending`; 0 where it is incomplete.
std::size_t take_one(TerminalReplay& replay, std::string_view bytes) {
  const char first = bytes[0];
  if (first == '\r') {
    replay.column = 0;
    return 1;
  }
  if (first == '\n') {
    // At the last row a line feed stays there; the replay does not scroll. The column is left
    // alone.
    replay.row = std::min(replay.row + 1, replay.rows - 1);
    return 1;
  }
  if (first == '\a' || first == '\b' || first == '\t') return 1;
  if (first != '\x1b') {
    char32_t symbol = 0;
    const std::size_t length = utf8_character(bytes, symbol);
    if (length) put_character(replay, symbol);
    return length;
  }
  if (bytes.size() < 2) return 0;
  const char kind = bytes[1];
  if (kind == '[') {
    // Parameters run up to the first byte from 0x40 to 0x7E, which names the command.
    std::size_t at = 2;
    while (at < bytes.size() && (bytes[at] < 0x40 || bytes[at] > 0x7E)) ++at;
    if (at == bytes.size()) return 0;
    control_sequence(replay, bytes.substr(2, at - 2), bytes[at]);
    return at + 1;
  }
  if (kind == 'P' || kind == '_' || kind == ']') {
    // To the string terminator (or BEL, which ends a title); its end looked for only in
    // what came since the last look, since a picture may come in many reads.
    std::size_t from = std::max<std::size_t>(2, replay.searched > 0 ? replay.searched - 1 : 2);
    // The search starts one byte before where the last ended, because an ESC may have been the
    // last byte then, with its backslash arriving now.
    std::size_t end = bytes.find("\x1b\\", from);
    std::size_t bell = kind == ']' ? bytes.find('\a', from) : std::string_view::npos;
    // Whichever end comes first counts, so a title closed by BEL does not swallow the sequence
    // after it.
    if (bell != std::string_view::npos && (end == std::string_view::npos || bell < end)) {
      replay.searched = 0;
      return bell + 1;
    }
    if (end == std::string_view::npos) {
      // Counted from the start of this sequence, which feed_replay keeps at the front of the
      // pending bytes until it is complete. It must go back to 0 at the end, or the next string
      // would be searched from too far on.
      replay.searched = bytes.size();
      return 0;
    }
    replay.searched = 0;
    string_command(replay, kind, bytes.substr(2, end - 2));
    return end + 2;
  }
  return 2;  // ESC and one byte: nothing the replay needs
}

}  // namespace

// Sets the sizes and blanks the cells and the sixel layer. The cursor, colours, images and pending
// bytes stay as they are in the replay given.
void start_replay(TerminalReplay& replay, int columns, int rows, int cell_width, int cell_height) {
  replay.columns = columns;
  replay.rows = rows;
  replay.cell_width = cell_width;
  replay.cell_height = cell_height;
  replay.cells.assign(static_cast<std::size_t>(columns) * rows, ReplayCell{});
  replay.sixel_pixels.assign(static_cast<std::size_t>(pixel_width(replay)) * pixel_height(replay), own_color);
}

// The bytes may be cut anywhere, even inside a character or an image. Each call takes off what is
// complete and keeps the rest for the next.
void feed_replay(TerminalReplay& replay, std::string_view bytes) {
  replay.pending.append(bytes);
  std::size_t at = 0;
  while (at < replay.pending.size()) {
    const std::size_t length = take_one(replay, std::string_view(replay.pending).substr(at));
    if (length == 0) break;
    at += length;
  }
  replay.pending.erase(0, at);
}

// The picture without the text cells: the sixel layer at the bottom, then the placements by rising
// z and, at equal z, the later one on top. Pixels nothing was drawn on keep own_color.
std::vector<std::uint32_t> replay_pixels(const TerminalReplay& replay) {
  std::vector<std::uint32_t> pixels = replay.sixel_pixels;
  std::vector<KittyPlacement> order = replay.placements;
  std::stable_sort(order.begin(), order.end(), [](const KittyPlacement& a, const KittyPlacement& b) {
    return a.z != b.z ? a.z < b.z : a.order < b.order;
  });
  const int width = pixel_width(replay), height = pixel_height(replay);
  for (const KittyPlacement& placement : order) {
    const auto found = replay.images.find(placement.id);
    if (found == replay.images.end()) continue;
    const KittyImage& image = found->second;
    const int left = placement.column * replay.cell_width, top = placement.row * replay.cell_height;
    for (int y = 0; y < image.height && top + y < height; ++y) {
      for (int x = 0; x < image.width && left + x < width; ++x) {
        pixels[static_cast<std::size_t>(top + y) * width + left + x] =
            image.pixels[static_cast<std::size_t>(y) * image.width + x];
      }
    }
  }
  return pixels;
}

// Gives the pixel replay_pixels would hold at this place, without building the whole picture. The
// point must lie inside the screen.
std::uint32_t replay_pixel(const TerminalReplay& replay, int x, int y) {
  const int width = pixel_width(replay);
  std::uint32_t pixel = replay.sixel_pixels[static_cast<std::size_t>(y) * width + x];
  const KittyPlacement* top = nullptr;
  for (const KittyPlacement& placement : replay.placements) {
    const auto found = replay.images.find(placement.id);
    if (found == replay.images.end()) continue;
    const int left = placement.column * replay.cell_width, top_y = placement.row * replay.cell_height;
    if (x < left || y < top_y || x >= left + found->second.width || y >= top_y + found->second.height) continue;
    // The same order as in replay_pixels: the highest z wins, then the latest placed.
    if (!top || placement.z > top->z || (placement.z == top->z && placement.order > top->order)) top = &placement;
  }
  if (top) {
    const KittyImage& image = replay.images.at(top->id);
    pixel = image.pixels[static_cast<std::size_t>(y - top->row * replay.cell_height) * image.width +
                         (x - top->column * replay.cell_width)];
  }
  return pixel;
}

// A blank cell counts when it has a background colour; a foreground colour alone shows nothing.
bool replay_shows_anything(const TerminalReplay& replay) {
  const bool cells = std::any_of(replay.cells.begin(), replay.cells.end(), [](const ReplayCell& c) {
    return c.symbol != U' ' || c.bg != own_color;
  });
  const bool sixels = std::any_of(replay.sixel_pixels.begin(), replay.sixel_pixels.end(),
                                  [](std::uint32_t p) { return p != own_color; });
  return cells || sixels || !replay.placements.empty();
}

std::string replay_text(const TerminalReplay& replay) {
  std::string out;
  for (int row = 0; row < replay.rows; ++row) {
    std::string line;
    for (int column = 0; column < replay.columns; ++column) {
      append_utf8(line, replay.cells[static_cast<std::size_t>(row) * replay.columns + column].symbol);
    }
    // Trailing blanks are cut. For a blank row the search gives npos, and npos + 1 is 0, so an
    // empty line remains.
    out += line.substr(0, line.find_last_not_of(' ') + 1) + "\n";
  }
  return out;
}

// One word a cell as symbol:foreground:background in hexadecimal, with "-" for the terminal's own
// colour: a white A on the default background is "41:FFFFFF:-".
std::string replay_cells(const TerminalReplay& replay) {
  std::string out;
  char word[40];
  auto color = [](std::uint32_t c) {
    char text[8];
    if (c == own_color) return std::string("-");
    std::snprintf(text, sizeof text, "%06X", c);
    return std::string(text);
  };
  for (int row = 0; row < replay.rows; ++row) {
    for (int column = 0; column < replay.columns; ++column) {
      const ReplayCell& c = replay.cells[static_cast<std::size_t>(row) * replay.columns + column];
      std::snprintf(word, sizeof word, "%X:", static_cast<unsigned>(c.symbol));
      out += (column ? " " : "") + std::string(word) + color(c.fg) + ":" + color(c.bg);
    }
    out += "\n";
  }
  return out;
}

bool write_replay_png(const std::string& path, int width, int height,
                      const std::vector<std::uint32_t>& pixels) {
  std::vector<std::uint8_t> rgb(pixels.size() * 3);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The terminal's own colour has no RGB value here, so it is written as black.
    const std::uint32_t p = pixels[i] == own_color ? 0 : pixels[i];
    rgb[3 * i] = static_cast<std::uint8_t>(p >> 16);
    rgb[3 * i + 1] = static_cast<std::uint8_t>(p >> 8);
    rgb[3 * i + 2] = static_cast<std::uint8_t>(p);
  }
  std::string png;
  if (!encode_rgb_png(width, height, rgb.data(), png)) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // The file is closed first, whether or not the write was complete, and a failure while closing
  // counts as a failed write.
  return std::fclose(file) == 0 && written;
}
