// page_icons KEYS FOLDER SIZE...: the web page's icons, icon-SIZE.png in the folder, from
// the figure that the key script draws, cut out and scaled as the desktop's icons are.
// WebAssembly, for node, at build time (scripts/build-web).
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "files/png_file.h"
#include "icon_picture.h"
#include "screen/picture.h"
#include "screen/key_script.h"
#include "shot/shot_run.h"

namespace {

bool write_bytes(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: page_icons KEYS FOLDER SIZE...\n");
    return 2;
  }
  KeyScript script = parse_key_script(argv[1]);
  if (!script.error.empty()) {
    std::fprintf(stderr, "page_icons: %s\n", script.error.c_str());
    return 2;
  }
  run_scripted(std::move(script.keys));
  const Picture figure = screen_picture();
  for (int i = 3; i < argc; ++i) {
    const std::string_view text = argv[i];
    int size = 0;
    auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (failure != std::errc() || end != text.data() + text.size() || size < 1 || size > disc_side) {
      std::fprintf(stderr, "page_icons: no size %s (1 to %d)\n", argv[i], disc_side);
      return 2;
    }
    const RgbaImage icon = figure_icon(figure, size);
    std::string png;
    const std::string path = std::string(argv[2]) + "/icon-" + std::string(text) + ".png";
    if (!encode_rgba_png(size, icon.pixels.data(), png) || !write_bytes(path, png)) {
      std::fprintf(stderr, "page_icons: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
