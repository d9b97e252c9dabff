/*
 * Names a PNG from the current time and passes the present screen to the writer; path is assigned
 * before the write, so it changes even on failure.
 */
#include "faces/common/screenshot.h"

#include "faces/common/capture_names.h"
#include "files/png_file.h"
#include "screen/picture.h"
#include "screen/face.h"

bool save_screenshot(const std::string& folder, std::string& path, std::string& error) {
  path = capture_name(folder, std::time(nullptr), "png");
  const PixelShape shape = screen_view.mode == ScreenMode::text ? PixelShape::tall : PixelShape::square;
  return write_new_png(path, screen_picture(), shape, error, screen_key_script(),
                       screen_description());
}
