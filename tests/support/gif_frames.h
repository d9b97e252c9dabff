#pragma once
// An animated GIF read back with giflib as a viewer shows it: each frame the whole
// picture after its image is laid over the one before (transparent pixels keep it), with
// its delay in hundredths of a second.
#include <optional>
#include <string>
#include <vector>

#include "screen/picture.h"
#include "screen/screen.h"

struct GifFrames {
  std::vector<Picture> frames;
  std::vector<int> delays;
  bool loops = false;  // the NETSCAPE2.0 extension asks for endless repetition
  std::vector<Rgb> colors;  // the global colour table
  int width = 0, height = 0;
};

std::optional<GifFrames> read_gif_frames(const std::string& path);
