#pragma once
// The picture as a 16-colour PNG for the terminals that take one: kitty's graphics
// protocol, and iTerm2's inline images.
#include <string>

#include "screen/picture.h"

// Appends the picture as kitty's image `id`, shown at the cursor without moving it; false
// when the picture could not be encoded. kitty 0.26 takes an image away as soon as data
// for its id begins to come, and does not show an edit of its frame: a picture that is
// never blank alternates between two ids, the old one deleted once the new one is shown
// over it.
bool append_kitty_picture(std::string& out, const Picture& picture, int id);
// The same for a PNG file already made.
void append_kitty_png(std::string& out, const std::string& png, int id);
// What deletes image `id` with its placements (nothing, where there is none).
std::string kitty_delete(int id);
// What removes every kitty image of the screen.
extern const char kitty_clear[];
// The kitty graphics query of image `id`: the terminal answers "OK" if it shows images.
std::string kitty_query(int id);

// Appends the picture as an iTerm2 inline image at the cursor, at its own pixel size.
bool append_iterm2_picture(std::string& out, const Picture& picture);
void append_iterm2_png(std::string& out, const std::string& png, int width, int height);

// Standard base64, for the tests too.
void append_base64(std::string& out, const std::string& bytes);
