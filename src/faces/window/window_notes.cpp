#include "faces/window/window_notes.h"

#include <algorithm>
#include <cmath>

#include "screen/cp437.h"
#include "screen/font.h"

namespace {

constexpr int glyph_width = 8;
constexpr int glyph_height = 16;
constexpr int padding = 4;  // font pixels around the text
constexpr char item_gap[] = "   ";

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
  place.zoom = 1;
  return false;
}

}  // namespace

const std::vector<std::string> window_key_hints = {
    "Shift+F8 screenshot", "Shift+F9 record", "Ctrl+F11/F12 slower/faster",
    "Shift+F11 pause/go on", "Alt+Enter full screen"};

int NotePlace::width() const { return (text_width(lines) + 2 * padding) * zoom; }
int NotePlace::height() const {
  return (static_cast<int>(lines.size()) * glyph_height + 2 * padding) * zoom;
}

NotePlace place_note(const std::vector<std::string>& items, int width, int height,
                     const FrameRect& frame, double desktop_scale, bool over_picture) {
  // As large as the program's own text where there is room, or as the desktop's scale asks.
  const int largest_zoom =
      std::max({1, frame.width / frame_width, static_cast<int>(std::lround(desktop_scale))});
  const int below = height - frame.y - frame.height;
  NotePlace place;
  place.lines = {one_line(items)};
  const int margin = std::max(below, frame.y);
  if (zoom_to_fit(place, width, margin, largest_zoom)) {
    place.x = (width - place.width()) / 2;
    place.y = below >= frame.y ? frame.y + frame.height + (below - place.height()) / 2
                               : (frame.y - place.height()) / 2;
    place.shown = true;
    return place;
  }
  place.lines = items;
  if (zoom_to_fit(place, frame.x, height, largest_zoom)) {
    place.x = (frame.x - place.width()) / 2;
    place.y = std::max(0, frame.y + frame.height - place.height());
    place.shown = true;
    return place;
  }
  if (!over_picture) return NotePlace{};
  place.lines = {one_line(items)};
  if (!zoom_to_fit(place, frame.width, frame.height, largest_zoom)) {
    const std::size_t room = std::max(0, (frame.width - 2 * padding) / glyph_width);
    if (place.lines[0].size() > room) place.lines[0].resize(room);
  }
  place.x = frame.x + frame.width - place.width();
  place.y = frame.y;
  place.shown = fits(place, frame.width, frame.height);
  return place;
}

std::vector<std::uint32_t> note_pixels(const NotePlace& place, std::uint32_t ink,
                                       std::uint32_t edge) {
  const int width = place.width(), height = place.height(), zoom = place.zoom;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, 0xFF000000u);
  for (int x = 0; x < width; ++x) pixels[x] = pixels[(height - 1) * width + x] = edge;
  for (int y = 0; y < height; ++y) pixels[y * width] = pixels[y * width + width - 1] = edge;
  for (std::size_t line = 0; line < place.lines.size(); ++line) {
    const std::string& text = place.lines[line];
    for (std::size_t column = 0; column < text.size(); ++column) {
      const int code = unicode_to_cp437(static_cast<unsigned char>(text[column]));
      const unsigned char* rows = glyph_rows(static_cast<unsigned char>(code < 0 ? '?' : code));
      const int left = (padding + static_cast<int>(column) * glyph_width) * zoom;
      const int top = (padding + static_cast<int>(line) * glyph_height) * zoom;
      for (int y = 0; y < glyph_height * zoom; ++y) {
        for (int x = 0; x < glyph_width * zoom; ++x) {
          if (rows[y / zoom] & (0x80 >> (x / zoom))) pixels[(top + y) * width + left + x] = ink;
        }
      }
    }
  }
  return pixels;
}

std::string speed_note(double cap, const std::string& title) {
  if (cap == 0) return "full speed";
  const std::size_t dash = title.find(" - ");
  return dash == std::string::npos ? title : title.substr(dash + 3);
}
