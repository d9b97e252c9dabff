/*
 * Works out the window's scale in plain arithmetic: desktop_scale_from reads the desktop's factor,
 * estimated_frame turns it into a frame size, and choose_scale fits whole multiples of the picture
 * into what the frame leaves. The room, the frame and the picture have to be in the same pixels.
 */
#include "faces/window/window_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "faces/window/window_frame.h"

namespace {

// A title bar and borders as most window managers draw them at 96 dpi.
constexpr int title_bar = 32;
constexpr int border = 4;

// The desktop's scale factors that are believed; anything else is taken for 1.
constexpr double lowest_desktop_scale = 0.5;
constexpr double highest_desktop_scale = 8;

int scaled(int pixels, double desktop_scale) {
  // Rounded up, so that a fraction of a pixel is not missing from the frame: 4 at 1.3 is 5.2 and
  // gives 6.
  return static_cast<int>(std::ceil(pixels * desktop_scale));
}

double believed(double factor) {
  // strtod also accepts "inf" and "nan", hence the test for a finite number.
  return std::isfinite(factor) && factor >= lowest_desktop_scale && factor <= highest_desktop_scale
             ? factor
             : 1;
}

// The number after "Xft.dpi:" on a line of its own, or 0.
double xft_dpi(const char* resources) {
  constexpr char name[] = "Xft.dpi:";
  for (const char* line = resources; line && *line;) {
    if (std::strncmp(line, name, sizeof name - 1) == 0) {
      char* end = nullptr;
      const double dpi = std::strtod(line + sizeof name - 1, &end);
      // An unmoved end means no number was read. The first matching line decides; later ones are
      // not looked at.
      return end != line + sizeof name - 1 ? dpi : 0;
    }
    line = std::strchr(line, '\n');
    if (line) ++line;
  }
  return 0;
}

}  // namespace

FrameRoom estimated_frame(const DesktopRoom& room) {
  if (!room.window_manager) return FrameRoom{};
  const int side = scaled(border, room.desktop_scale);
  return FrameRoom{scaled(title_bar, room.desktop_scale), side, side, side};
}

int largest_fitting_scale(const DesktopRoom& room, const FrameRoom& frame) {
  const int width = room.width - frame.left - frame.right;
  const int height = room.height - frame.top - frame.bottom;
  // Whole division drops the remainder: 1920 x 1080 less a frame of 8 and 36 gives 1912 / 640 = 2
  // and 1044 / 480 = 2. The floor of 1 also covers a room smaller than its frame.
  return std::max(1, std::min(width / frame_width, height / frame_height));
}

ScaleChoice choose_scale(const DesktopRoom& room, int asked) {
  const FrameRoom frame = estimated_frame(room);
  const int fitting = largest_fitting_scale(room, frame);
  const bool known = room.width > 0 && room.height > 0;
  // Tests 1x by itself, because the floor of 1 in fitting hides a room that is too small: at 800 x
  // 480, 480 + 36 is more than 480.
  const bool fits = !known || (frame_width + frame.left + frame.right <= room.width &&
                               frame_height + frame.top + frame.bottom <= room.height);
  if (asked <= 0) return ScaleChoice{fitting, false, fits};
  if (asked > fitting) return ScaleChoice{fitting, true, fits};
  return ScaleChoice{asked, false, fits};
}

double desktop_scale_from(const char* gdk_scale, const char* x_resources) {
  if (gdk_scale && *gdk_scale) {
    char* end = nullptr;
    const long factor = std::strtol(gdk_scale, &end, 10);
    // The whole text has to be a number, so "1.5" is passed over and the X resources decide.
    if (*end == '\0' && factor >= 1 && factor <= highest_desktop_scale) return static_cast<double>(factor);
  }
  // No entry gives 0 / 96, which believed turns into 1; 144 gives 1.5.
  return believed(xft_dpi(x_resources) / 96);
}
