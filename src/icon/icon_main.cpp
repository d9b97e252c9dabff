// vorelint-icon FIGURE.png SIZE OUT.png: the application icon from a picture of a figure
// that the picture tool has drawn. Runs at build time only.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "icon_picture.h"
#include "rgba_png.h"
#include "screen/screen.h"
#include "files/png_file.h"

int main(int argc, char** argv) {
  int size = 0;
  std::string_view size_text = argc == 4 ? argv[2] : "";
  auto [end, failure] = std::from_chars(size_text.data(), size_text.data() + size_text.size(), size);
  if (argc != 4 || failure != std::errc() || end != size_text.data() + size_text.size() ||
      size < 1 || size > disc_side) {
    std::fprintf(stderr, "usage: vorelint-icon FIGURE.png SIZE OUT.png (SIZE 1 to %d)\n",
                 disc_side);
    return 2;
  }
  auto picture = read_png(argv[1]);
  if (!picture || picture->width != graphics_width || picture->height != graphics_height) {
    std::fprintf(stderr, "vorelint-icon: %s is no 640 x 480 picture of the graphics screen\n",
                 argv[1]);
    return 1;
  }
  std::string error;
  if (!write_rgba_png(argv[3], figure_icon(*picture, size), error)) {
    std::fprintf(stderr, "vorelint-icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
