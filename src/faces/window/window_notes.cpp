/*
 * Composes the window's notes, finds room for them and paints them. The text comes as a list of
 * strings, largely from window_keys; placing it settles the lines and the zoom first, since a
 * note's size follows from both, and then the position. Painting takes the finished place and
 * returns a pixel block of just that size. Nothing is kept between calls.
 */
#include "faces/window/window_notes.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "screen/cp437.h"
#include "screen/font.h"

namespace {

constexpr int glyph_width = 8;
constexpr int glyph_height = 16;
constexpr int padding = 4;  // font pixels around the text
constexpr char item_gap[] = "   ";

// Counts a byte as a column, as note_pixels draws it, so the lines must hold one byte per
// character.
int text_width(const std::vector<std::string>& lines) {
  std::size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  return static_cast<int>(longest) * glyph_width;
}

std::string one_line(const std::vector<std::string>& items) {
  std::string line;
  for (const std::string& item : items) line += (line.empty() ? "" : item_gap) + item;
  return line;
}

bool fits(const NotePlace& place, int width, int height) {
  return place.width() <= width && place.height() <= height;
}

// The largest zoom from the desktop's down to 1 at which the lines fit width x height.
bool zoom_to_fit(NotePlace& place, int width, int height, int largest_zoom) {
  for (place.zoom = largest_zoom; place.zoom >= 1; --place.zoom) {
    if (fits(place, width, height)) return true;
  }
  // The loop leaves zoom at 0, which would make every size 0; callers go on to cut the text at
  // zoom 1.
  place.zoom = 1;
  return false;
}

// As large as the program's own text where there is room, or as the desktop's scale asks.
int largest_zoom(const FrameRect& frame, double desktop_scale) {
  // A picture 1280 wide at a desktop scale of 1.25 gives max(1, 2, 1) = 2.
  return std::max({1, frame.width / frame_width, static_cast<int>(std::lround(desktop_scale))});
}

// At the largest zoom at which the lines fit the picture, else at 1 cut to its width.
void fit_over_picture(NotePlace& place, const FrameRect& frame, double desktop_scale) {
  if (zoom_to_fit(place, frame.width, frame.height, largest_zoom(frame, desktop_scale))) return;
  // A picture 640 wide has room for (640 - 8) / 8 = 79 characters; one narrower than the padding
  // has room for 0, not a negative count.
  const std::size_t room = std::max(0, (frame.width - 2 * padding) / glyph_width);
  for (std::string& line : place.lines) {
    if (line.size() > room) line.resize(room);
  }
}

}  // namespace

std::vector<std::string> window_key_hints() {
  std::vector<std::string> hints;
  for (const WindowKey& key : window_keys) hints.push_back(std::string(key.keys) + ' ' + key.brief);
  return hints;
}

std::string keys_key_hint() { return keys_of(WindowCommand::show_keys) + " shows the window's keys"; }

std::vector<std::string> keys_note_lines() {
  std::size_t widest = 0;
  for (const WindowKey& key : window_keys) widest = std::max(widest, std::string_view(key.keys).size());
  std::vector<std::string> lines = {"The window's keys:"};
  for (const WindowKey& key : window_keys) {
    std::string line = "  " + std::string(key.keys);
    // Pads each row to one width so that the descriptions line up: with "Ctrl+Shift+C" the widest
    // at 12, they start at column 16.
    line.resize(2 + widest + 2, ' ');
    lines.push_back(line + key.what);
  }
  // The program reads characters: the arrow keys are none, the keypad's digits with
  // NumLock on are the digits.
  for (const char* line : {"The program's keys (also the keypad's, with NumLock on):",
                           "  8, 2    the selection up and down",
                           "  6       opens the item, starts GO or QUIT",
                           "  + -     change the item's value; 4 leaves the item",
                           "  a key   while it draws, asks CONTINUA (S/N): N stops"}) {
    lines.emplace_back(line);
  }
  return lines;
}

// The padding grows with the zoom: 10 characters at zoom 2 take (80 + 8) * 2 = 176 pixels.
int NotePlace::width() const { return (text_width(lines) + 2 * padding) * zoom; }
int NotePlace::height() const {
  return (static_cast<int>(lines.size()) * glyph_height + 2 * padding) * zoom;
}

// Tries the places in order: one line in the larger margin above or below the picture, one item a
// line in the margin to its left, and last, if allowed, one line over its top right corner.
NotePlace place_note(const std::vector<std::string>& items, int width, int height,
                     const FrameRect& frame, double desktop_scale, bool over_picture) {
  const int zoom = largest_zoom(frame, desktop_scale);
  const int below = height - frame.y - frame.height;
  NotePlace place;
  place.lines = {one_line(items)};
  const int margin = std::max(below, frame.y);
  if (zoom_to_fit(place, width, margin, zoom)) {
    place.x = (width - place.width()) / 2;
    // Equal margins choose the one below. With 160 pixels under a picture that ends at 640, a note
    // 24 high starts at 640 + 68 = 708.
    place.y = below >= frame.y ? frame.y + frame.height + (below - place.height()) / 2
                               : (frame.y - place.height()) / 2;
    place.shown = true;
    return place;
  }
  place.lines = items;
  if (zoom_to_fit(place, frame.x, height, zoom)) {
    place.x = (frame.x - place.width()) / 2;
    // Level with the picture's bottom edge, but a note taller than that moves down to start at the
    // window's top.
    place.y = std::max(0, frame.y + frame.height - place.height());
    place.shown = true;
    return place;
  }
  if (!over_picture) return NotePlace{};
  place.lines = {one_line(items)};
  fit_over_picture(place, frame, desktop_scale);
  place.x = frame.x + frame.width - place.width();
  place.y = frame.y;
  // Cutting shortens lines only, so a picture lower than one padded line still gets no note.
  place.shown = fits(place, frame.width, frame.height);
  return place;
}

NotePlace place_over_picture(const std::vector<std::string>& lines, const FrameRect& frame,
                             double desktop_scale) {
  NotePlace place;
  place.lines = lines;
  fit_over_picture(place, frame, desktop_scale);
  while (!place.lines.empty() && place.height() > frame.height) place.lines.pop_back();
  place.x = frame.x + (frame.width - place.width()) / 2;
  place.y = frame.y + (frame.height - place.height()) / 2;
  place.shown = !place.lines.empty() && fits(place, frame.width, frame.height);
  return place;
}

std::vector<std::uint32_t> note_pixels(const NotePlace& place, std::uint32_t ink,
                                       std::uint32_t edge) {
  const int width = place.width(), height = place.height(), zoom = place.zoom;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);
  // The edge is one pixel wide at any zoom; the text starts padding * zoom pixels in and does not
  // touch it.
  for (int x = 0; x < width; ++x) pixels[x] = pixels[(height - 1) * width + x] = edge;
  for (int y = 0; y < height; ++y) pixels[y * width] = pixels[y * width + width - 1] = edge;
  for (std::size_t line = 0; line < place.lines.size(); ++line) {
    const std::string& text = place.lines[line];
    for (std::size_t column = 0; column < text.size(); ++column) {
      const int code = unicode_to_cp437(static_cast<unsigned char>(text[column]));
      // A character without a code in the font is drawn as a question mark.
      const unsigned char* rows = glyph_rows(static_cast<unsigned char>(code < 0 ? '?' : code));
      const int left = (padding + static_cast<int>(column) * glyph_width) * zoom;
      const int top = (padding + static_cast<int>(line) * glyph_height) * zoom;
      for (int y = 0; y < glyph_height * zoom; ++y) {
        for (int x = 0; x < glyph_width * zoom; ++x) {
          // Dividing by the zoom repeats each font pixel: at zoom 2, x = 4 and x = 5 both test bit
          // 0x20.
          if (rows[y / zoom] & (0x80 >> (x / zoom))) pixels[(top + y) * width + left + x] = ink;
        }
      }
    }
  }
  return pixels;
}

std::string speed_note(double cap, const std::string& title) {
  // A cap of 0 means none. Otherwise the note is what follows the title's first " - ", so "a - b"
  // gives "b", and a title without one is used whole.
  if (cap == 0) return "full speed";
  const std::size_t dash = title.find(" - ");
  return dash == std::string::npos ? title : title.substr(dash + 3);
}
