/*
 * Encodes the screen as a PNG, builds a link from its keys when there are any, and hands both to
 * an X11 clipboard or the link alone to SDL. The X11 clipboard is opened at the first copy that
 * needs it and kept in the window state until it is closed.
 */
#include "faces/window/window_clipboard.h"

#include <SDL2/SDL_clipboard.h>

#include <string>

#include "faces/common/page_link.h"
#include "faces/window/window_x11.h"
#include "faces/window/window_x11_clipboard.h"
#include "files/png_file.h"
#include "screen/face.h"
#include "screen/picture.h"

std::string copy_screen(WindowState& face) {
  const PictureKeys keys = screen_key_script();
  std::string png;
  if (!encode_png_file(screen_picture(), keys, png, screen_description())) return "nothing copied: PNG encoding failed";
  std::string link = keys ? page_link(*keys) : "";
  if (on_x11(face.window) && !face.clipboard) face.clipboard = open_x11_clipboard();
  if (!face.clipboard) {
    if (link.empty() || SDL_SetClipboardText(link.c_str()) != 0) return "nothing copied: no clipboard here";
    return "copied the link to this screen (a picture needs an X display)";
  }
  // Noted before the move below, after which link no longer tells.
  const bool with_link = !link.empty();
  offer_on_x11_clipboard(*face.clipboard, std::move(png), std::move(link));
  return with_link ? "copied the picture and its link" : "copied the picture, without keys (the key log is full)";
}

void close_clipboard(WindowState& face) {
  if (face.clipboard) close_x11_clipboard(face.clipboard);
  face.clipboard = nullptr;
}
