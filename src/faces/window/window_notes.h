#pragma once
// The window's own notes, drawn over the window and never into the screen (screenshots
// and recordings hold the program's pixels alone): the window's keys in a margin beside
// the picture, and for a moment what one of those keys did. Where a note goes and its
// pixels, in the 8 x 16 font; plain functions, without SDL.
#include <cstdint>
#include <string>
#include <vector>

#include "faces/window/window_frame.h"
#include "faces/window/window_keys.h"

// The keys of the window itself as the margin names them, one item a key: "Ctrl+F5
// screenshot".
std::vector<std::string> window_key_hints();
// Where there is no room for them, the key that shows them: "F1 shows the window's keys".
std::string keys_key_hint();
// The keys' note: each key of the window and what it does, then the program's own keys.
std::vector<std::string> keys_note_lines();

struct NotePlace {
  bool shown = false;             // false: no room for it
  int x = 0, y = 0;               // the note's box in the output, its top-left corner
  int zoom = 1;                   // output pixels to a pixel of the font
  std::vector<std::string> lines; // the text, one line or one item a line
  bool dim = false;               // the window's keys in a margin, not a note
  int width() const;
  int height() const;
};

// Where the items go in an output of width x height with the picture at `frame`: in one
// line in the margin below or above the picture, else one item a line in the margin
// left of it, else (over_picture) in one line over the picture's top right corner, cut to
// its width where even the smallest font is too wide, else nowhere. The font is as large as the picture's own text, or as the
// desktop's scale asks (2x at 192 dpi) where that is larger, and smaller where it does
// not fit.
NotePlace place_note(const std::vector<std::string>& items, int width, int height,
                     const FrameRect& frame, double desktop_scale, bool over_picture);

// The lines in the middle of the picture at `frame`, as large as the picture's own text
// or as the desktop's scale asks, smaller where they do not fit, cut to its width where
// even the smallest font is too wide.
NotePlace place_over_picture(const std::vector<std::string>& lines, const FrameRect& frame,
                             double desktop_scale);

// The note's box as 0xAARRGGBB pixels, row by row: the text in `ink` on black inside a
// one-pixel border of `edge`.
std::vector<std::uint32_t> note_pixels(const NotePlace& place, std::uint32_t ink,
                                       std::uint32_t edge);

// What the window's speed keys did: "10,000 points per second", "full speed".
std::string speed_note(double cap, const std::string& title);
