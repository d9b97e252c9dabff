#pragma once
// Animated GIF files of the screen as a 4:3 display shows it: 640 x 480 in the 16 colours,
// lossless, looping. Frames are written as they come, each after the first holding only
// the rectangle in which pixels changed, the unchanged ones transparent. The file is
// written whole or not at all (see replaced_file).
#include <cstdint>
#include <string>
#include <vector>

#include "files/picture_keys.h"
#include "files/replaced_file.h"
#include "screen/picture.h"

struct GifFileType;

// Whether this build makes animations (the picture tool for node has no giflib).
bool animations_made();

constexpr int gif_width = shown_width;
constexpr int gif_height = shown_height;

struct GifAnimation {
  ReplacedFile out;
  GifFileType* gif = nullptr;
  std::vector<std::uint8_t> shown;    // what the frames written so far show
  std::vector<std::uint8_t> pending;  // the last frame given: written once its end is known
  std::int64_t pending_at = -1;       // when it starts, in milliseconds; -1 before the first
  int frames = 0;                     // frames given
  bool broken = false;                // giflib failed: the file will not be finished
};

// Opens what the animation is written to (see begin_replacing): a file to be named path
// at the end, replacing a file of that name or, as_new, beside it.
bool begin_animation(GifAnimation& animation, const std::string& path, bool as_new,
                     std::string& error);
// The next frame, 640 x 480 colour numbers, shown from `at` milliseconds after the start
// on (later than the frame before). Each frame stays at least 2/100 s, GIF's shortest.
void add_frame(GifAnimation& animation, const std::uint8_t* colors, std::int64_t at);
// Whether the animation can no longer be finished: a write failed (the cause in
// animation.out.write_error) or giflib gave up.
bool animation_failed(const GifAnimation& animation);
// Ends the animation with the last frame shown until `end`, and, where given, the key
// script that makes its last screen (see picture_keys.h); gives the file its name, the
// name taken then in animation.out.path. False, nothing left behind, when any of it could
// not be written.
bool finish_animation(GifAnimation& animation, std::int64_t end, std::string& error,
                      const PictureKeys& keys = std::nullopt);
void abandon_animation(GifAnimation& animation);
