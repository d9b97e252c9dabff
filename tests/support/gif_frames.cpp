/*
 * Has giflib read the whole file at once, then paints its images in order onto one running canvas
 * of colour numbers and keeps a copy of that canvas for every image. The canvas starts as all 0. A
 * file that cannot be opened or fully read gives no value rather than the frames read so far.
 */
#include "support/gif_frames.h"

#include <gif_lib.h>

#include <cstring>

namespace {

// The block after the name has to be there too, as it carries the repeat count, so the loop stops
// one short of the last block. The count itself is not looked at.
bool is_loop_extension(const SavedImage& image) {
  for (int i = 0; i + 1 < image.ExtensionBlockCount; ++i) {
    const ExtensionBlock& block = image.ExtensionBlocks[i];
    if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
        std::memcmp(block.Bytes, "NETSCAPE2.0", 11) == 0) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::optional<GifFrames> read_gif_frames(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return std::nullopt;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return std::nullopt;
  }
  GifFrames read;
  read.width = gif->SWidth;
  read.height = gif->SHeight;
  for (int i = 0; gif->SColorMap && i < gif->SColorMap->ColorCount; ++i) {
    const GifColorType& c = gif->SColorMap->Colors[i];
    read.colors.push_back(Rgb{c.Red, c.Green, c.Blue});
  }
  Picture canvas{gif->SWidth, gif->SHeight,
                 std::vector<std::uint8_t>(static_cast<std::size_t>(gif->SWidth) * gif->SHeight)};
  for (int n = 0; n < gif->ImageCount; ++n) {
    const SavedImage& image = gif->SavedImages[n];
    read.loops = read.loops || is_loop_extension(image);
    // An image without a control extension leaves these defaults in place: delay 0 and a
    // transparent colour of -1, which no raster byte can equal.
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    DGifSavedExtensionToGCB(gif, n, &control);
    const GifImageDesc& place = image.ImageDesc;
    for (int y = 0; y < place.Height; ++y) {
      for (int x = 0; x < place.Width; ++x) {
        const int color = image.RasterBits[y * place.Width + x];
        if (color == control.TransparentColor) continue;
        canvas.colors[(place.Top + y) * canvas.width + place.Left + x] = static_cast<std::uint8_t>(color);
      }
    }
    read.frames.push_back(canvas);
    read.delays.push_back(control.DelayTime);
  }
  DGifCloseFile(gif, &error);
  return read;
}
