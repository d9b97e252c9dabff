// The picture tool for node makes no animations: giflib has no WebAssembly build here.
// --gif is refused before the run, with the reason, and the native tool makes them.
#include "files/gif_file.h"

bool animations_made() { return false; }

bool begin_animation(GifAnimation&, const std::string&, bool, std::string& error) {
  error = "animations (--gif) are made by the native vorelint-shot only";
  return false;
}

void add_frame(GifAnimation&, const std::uint8_t*, std::int64_t) {}

bool animation_failed(const GifAnimation&) { return false; }

bool finish_animation(GifAnimation&, std::int64_t, std::string& error, const PictureKeys&) {
  error = "no animation was begun";
  return false;
}

void abandon_animation(GifAnimation&) {}
