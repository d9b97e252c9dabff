#include "files/gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "screen/quoted.h"
#include "screen/screen.h"

namespace {

constexpr int frame_size = gif_width * gif_height;
// The colour table has 32 entries, a power of two: the 16 colours, then the transparent
// one, which marks a pixel that stays as the frame before left it.
constexpr int transparent = 16;
constexpr int longest_delay = 65535;  // hundredths of a second, GIF's 16 bits

int write_bytes(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* out = static_cast<ReplacedFile*>(gif->UserData);
  return write_bytes_to(*out, bytes, static_cast<std::size_t>(length)) ? length : 0;
}

ColorMapObject* colour_table() {
  GifColorType colors[32] = {};
  for (int i = 0; i < 16; ++i) colors[i] = {palette[i].red, palette[i].green, palette[i].blue};
  return GifMakeMapObject(32, colors);
}

// Writes the header: the screen, the colour table and the loop for ever.
bool write_header(GifFileType* gif) {
  EGifSetGifVersion(gif, true);
  ColorMapObject* colors = colour_table();
  bool written = colors && EGifPutScreenDesc(gif, gif_width, gif_height, 8, 0, colors) == GIF_OK;
  GifFreeMapObject(colors);
  static const GifByteType loop[] = {1, 0, 0};  // sub-block 1: loop count 0, for ever
  return written && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

struct Rectangle {
  int left = 0, top = 0, width = 1, height = 1;
};

// Where the frame differs from what is shown; 1 x 1 in the corner when nowhere.
Rectangle changed_rectangle(const std::uint8_t* colors, const std::uint8_t* shown) {
  int left = gif_width, right = -1, top = gif_height, bottom = -1;
  for (int y = 0; y < gif_height; ++y) {
    const std::uint8_t* row = colors + y * gif_width;
    const std::uint8_t* before = shown + y * gif_width;
    if (std::memcmp(row, before, gif_width) == 0) continue;
    top = std::min(top, y);
    bottom = y;
    int x = 0;
    while (row[x] == before[x]) ++x;
    left = std::min(left, x);
    x = gif_width - 1;
    while (row[x] == before[x]) --x;
    right = std::max(right, x);
  }
  if (bottom < 0) return Rectangle{};
  return Rectangle{left, top, right - left + 1, bottom - top + 1};
}

// One image with its control block: the rectangle of colors that differs from shown (the
// whole frame at first), shown for delay hundredths of a second.
bool write_image(GifAnimation& animation, const std::uint8_t* colors, int delay) {
  const bool first = animation.shown.empty();
  Rectangle place = first ? Rectangle{0, 0, gif_width, gif_height}
                          : changed_rectangle(colors, animation.shown.data());
  GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, first ? NO_TRANSPARENT_COLOR : transparent};
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(animation.gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) != GIF_OK ||
      EGifPutImageDesc(animation.gif, place.left, place.top, place.width, place.height, false,
                       nullptr) != GIF_OK) {
    return false;
  }
  std::vector<GifPixelType> line(static_cast<std::size_t>(place.width));
  for (int y = place.top; y < place.top + place.height; ++y) {
    for (int x = 0; x < place.width; ++x) {
      const int at = y * gif_width + place.left + x;
      line[x] = !first && colors[at] == animation.shown[at] ? transparent : colors[at];
    }
    if (EGifPutLine(animation.gif, line.data(), place.width) != GIF_OK) return false;
  }
  animation.shown.assign(colors, colors + frame_size);
  return true;
}

// The frame that waits, shown until `end`: longer than GIF's longest delay, it is followed
// by images that change nothing for the rest.
bool write_pending(GifAnimation& animation, std::int64_t end) {
  std::int64_t delay = std::max<std::int64_t>(end / 10 - animation.pending_at / 10, 2);
  bool written = write_image(animation, animation.pending.data(),
                             static_cast<int>(std::min<std::int64_t>(delay, longest_delay)));
  for (delay -= longest_delay; written && delay > 0; delay -= longest_delay) {
    written = write_image(animation, animation.shown.data(),
                          static_cast<int>(std::clamp<std::int64_t>(delay, 2, longest_delay)));
  }
  return written;
}

}  // namespace

bool begin_animation(GifAnimation& animation, const std::string& path, bool as_new,
                     std::string& error) {
  animation = GifAnimation{};
  if (!begin_replacing(path, animation.out, error, as_new)) return false;
  int code = 0;
  animation.gif = EGifOpen(&animation.out, write_bytes, &code);
  if (!animation.gif || !write_header(animation.gif)) {
    abandon_animation(animation);
    error = "cannot write " + quoted(path, quoted_path_most) + ": GIF encoding failed";
    return false;
  }
  return true;
}

void add_frame(GifAnimation& animation, const std::uint8_t* colors, std::int64_t at) {
  if (animation.pending_at >= 0 && !animation.broken && !write_pending(animation, at)) {
    animation.broken = true;
  }
  animation.pending.assign(colors, colors + frame_size);
  animation.pending_at = at;
  ++animation.frames;
}

bool animations_made() { return true; }

bool animation_failed(const GifAnimation& animation) {
  return animation.broken || animation.out.write_error != 0;
}

bool finish_animation(GifAnimation& animation, std::int64_t end, std::string& error,
                      const PictureKeys& keys) {
  bool written = !animation.broken && (animation.pending_at < 0 || write_pending(animation, end));
  // Without its keys (past the key log's bound) the comment still says whose file it is.
  const std::string comment = keys ? gif_keys_comment(*keys) : std::string(software_name());
  if (written) written = EGifPutComment(animation.gif, comment.c_str()) == GIF_OK;
  int code = 0;
  written = EGifCloseFile(animation.gif, &code) == GIF_OK && written;
  animation.gif = nullptr;
  if (!written && animation.out.write_error == 0) {
    abandon_replacing(animation.out);
    error = "cannot write " + quoted(animation.out.path, quoted_path_most) + ": GIF encoding failed";
    return false;
  }
  return finish_replacing(animation.out, error);
}

void abandon_animation(GifAnimation& animation) {
  if (animation.gif) EGifCloseFile(animation.gif, nullptr);
  animation.gif = nullptr;
  abandon_replacing(animation.out);
}
