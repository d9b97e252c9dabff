#pragma once
// The window face's state, one record for the whole run: SDL's window, renderer and
// texture, the key decoding, and what it last showed and when.
#include <SDL2/SDL_render.h>
#include <SDL2/SDL_video.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "faces/common/face_commands.h"
#include "faces/window/window_keys.h"

struct X11Clipboard;  // window_clipboard's

struct WindowState {
  FaceCommon* common = nullptr;  // the loop and the captures, which the run keeps
  int (*finish_captures)(int status) = nullptr;  // on a way out that skips the face's finish
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  KeyDecoder decoder;
  PaceClock::time_point last_pump;
  PaceClock::time_point last_present;
  PaceClock::duration refresh_period = std::chrono::microseconds(16667);
  // While drawing, the time from one present to the next: the refresh period, or longer
  // where showing a frame is slow (software OpenGL), so that showing takes at most a
  // tenth of the drawing's time.
  PaceClock::duration present_interval = refresh_period;
  bool redraw_needed = true;  // the window lost its picture: exposed, resized, toggled
  bool upload_needed = true;  // the texture lost its pixels, or is new
  std::uint64_t shown_writes = 0;  // the screen's count of writes when it was last uploaded
  bool shown_blink_visible = true;
  std::vector<std::uint8_t> text_pixels;  // the text screen's picture, while it is converted
  double desktop_scale = 1;  // the desktop's own scale factor: 2 at 192 dpi
  // Without a window manager the window covers the display itself for the full screen,
  // and goes back to where it was.
  bool covering = false;
  SDL_Rect windowed{};
  // The keys of the window itself, in the title for the first seconds.
  PaceClock::time_point hint_until = PaceClock::time_point::min();
  // A short note drawn over the window (never into the screen): what a key of the window did.
  std::string note;
  PaceClock::time_point note_until = PaceClock::time_point::min();
  // How to leave the full screen, after entering it, where the margin cannot name the keys.
  PaceClock::time_point leave_note_until = PaceClock::time_point::min();
  // The keys' note over the picture (F1), until the next key.
  bool keys_shown = false;
  // The closing screen, held in the window until a key (started from a launcher).
  bool closing = false;
  SDL_Texture* note_texture = nullptr;  // the note as last drawn
  std::string note_texture_key;         // what it shows
  X11Clipboard* clipboard = nullptr;     // what the copy key put on the clipboard, once used
};
