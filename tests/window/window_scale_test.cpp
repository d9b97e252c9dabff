// How large the window opens: the largest whole scale that fits the usable screen with
// the window manager's frame, the scale asked for made to fit, never below 1x; and the
// desktop's scale factor from GDK_SCALE and Xft.dpi.
#include <gtest/gtest.h>

#include "faces/window/window_scale.h"

namespace {

struct ScaleCase {
  int width, height;     // the usable screen
  double desktop_scale;  // 2 at 192 dpi
  bool window_manager;
  int asked;             // --scale, 0: none
  int scale;             // the window's scale
  bool clamped;
};

const ScaleCase scale_cases[] = {
    // The screens people have, each at the largest whole scale that fits.
    {1366, 768, 1, true, 0, 1, false},
    {1920, 1080, 1, true, 0, 2, false},
    {1920, 1053, 1, true, 0, 2, false},       // a desktop's panel takes 27 rows
    {2560, 1440, 1, true, 0, 2, false},       // 3x is 1440 high: no room for the title bar
    {2560, 1440, 1, false, 0, 3, false},      // no window manager, no frame: 3x fits exactly
    {3840, 2160, 2, true, 0, 4, false},       // 192 dpi: the frame twice as large, 4x still fits
    {3840, 2106, 2, true, 0, 4, false},
    {3840, 2160, 3, true, 0, 4, false},       // 288 dpi: a title bar of 96
    {3840, 1990, 2, true, 0, 3, false},       // 1920 + 64 + 8 is 1992
    {1600, 1200, 1, false, 0, 2, false},      // the tests' X server
    {1280, 960, 1, true, 0, 1, false},
    {1280, 960, 1, false, 0, 2, false},
    {7680, 4320, 1, true, 0, 8, false},
    // --scale: kept where it fits, made to fit where not, and said.
    {1920, 1080, 1, true, 1, 1, false},
    {1920, 1080, 1, true, 2, 2, false},
    {1920, 1080, 1, true, 3, 2, true},
    {1920, 1080, 1, true, 9, 2, true},
    {1920, 1080, 1, true, 5, 2, true},
    {3840, 2160, 2, true, 5, 4, true},
    {7680, 4320, 1, true, 16, 8, true},
    // At least 1x, where even that does not fit, or the screen is not known.
    {640, 480, 1, true, 0, 1, false},
    {600, 400, 1, true, 0, 1, false},
    {600, 400, 1, true, 2, 1, true},
    {600, 400, 1, true, 1, 1, false},
    {0, 0, 1, true, 0, 1, false},
};

TEST(WindowScale, TheLargestWholeScaleThatFitsTheUsableScreenWithItsFrame) {
  for (const ScaleCase& c : scale_cases) {
    DesktopRoom room;
    room.width = c.width;
    room.height = c.height;
    room.desktop_scale = c.desktop_scale;
    room.window_manager = c.window_manager;
    const ScaleChoice choice = choose_scale(room, c.asked);
    EXPECT_EQ(choice.scale, c.scale) << c.width << " x " << c.height << " at " << c.desktop_scale
                                     << (c.window_manager ? "" : " without a window manager")
                                     << ", --scale " << c.asked;
    EXPECT_EQ(choice.clamped, c.clamped) << c.width << " x " << c.height << ", --scale " << c.asked;
  }
}

TEST(WindowScale, WhereEven1xWithItsFrameIsTooLargeTheWindowDoesNotFit) {
  struct FitCase {
    int width, height;
    bool window_manager;
    bool fits;
  };
  const FitCase cases[] = {
      {800, 480, true, false},   // a small display: the frame's title bar has no room
      {800, 480, false, true},   // without a frame 640 x 480 fits
      {800, 515, true, false},   // 480 + 32 + 4 is 516
      {800, 516, true, true},
      {647, 600, true, false},   // 640 + 4 + 4 is 648
      {600, 400, false, false},
      {1366, 768, true, true},
      {0, 0, true, true},        // a screen not known
  };
  for (const FitCase& c : cases) {
    DesktopRoom room;
    room.width = c.width;
    room.height = c.height;
    room.window_manager = c.window_manager;
    for (int asked : {0, 1, 2}) {
      const ScaleChoice choice = choose_scale(room, asked);
      EXPECT_EQ(choice.fits, c.fits) << c.width << " x " << c.height
                                     << (c.window_manager ? "" : " without a window manager")
                                     << ", --scale " << asked;
      EXPECT_EQ(choice.scale, 1) << c.width << " x " << c.height;
    }
  }
}

TEST(WindowScale, TheFrameGrowsWithTheDesktopsScaleAndIsNoneWithoutAWindowManager) {
  const auto frame_at = [](double desktop_scale, bool window_manager) {
    DesktopRoom room;
    room.desktop_scale = desktop_scale;
    room.window_manager = window_manager;
    const FrameRoom frame = estimated_frame(room);
    return std::vector<int>{frame.top, frame.left, frame.right, frame.bottom};
  };
  EXPECT_EQ(frame_at(1, true), (std::vector<int>{32, 4, 4, 4}));
  EXPECT_EQ(frame_at(2, true), (std::vector<int>{64, 8, 8, 8}));
  EXPECT_EQ(frame_at(1.5, true), (std::vector<int>{48, 6, 6, 6}));
  EXPECT_EQ(frame_at(1.25, true), (std::vector<int>{40, 5, 5, 5}));
  EXPECT_EQ(frame_at(2, false), (std::vector<int>{0, 0, 0, 0}));
}

TEST(WindowScale, TheDesktopsScaleFromGdkScaleOrXftDpi) {
  struct Case {
    const char* gdk_scale;
    const char* resources;
    double scale;
  };
  const Case cases[] = {
      {nullptr, nullptr, 1},
      {nullptr, "", 1},
      {nullptr, "Xft.dpi:\t192\n", 2},
      {nullptr, "Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 1.5},
      {nullptr, "Xft.dpi: 96", 1},
      {"2", "Xft.dpi:\t96\n", 2},  // GDK_SCALE first
      {"", "Xft.dpi:\t192\n", 2},
      {"x", "Xft.dpi:\t192\n", 2},  // not a whole number: the X resources then
      {"2x", nullptr, 1},
      {"0", nullptr, 1},
      {"99", nullptr, 1},
      {nullptr, "Xft.dpi:\t99999\n", 1},  // not believed
      {nullptr, "Xft.dpi:\t0\n", 1},
      {nullptr, "Xft.dpi:\tnan\n", 1},
      {nullptr, "Xft.dpi:\tlots\n", 1},
      {nullptr, "XXft.dpi:\t192\n", 1},  // another resource
  };
  for (const Case& c : cases) {
    EXPECT_EQ(desktop_scale_from(c.gdk_scale, c.resources), c.scale)
        << "GDK_SCALE " << (c.gdk_scale ? c.gdk_scale : "unset") << ", resources "
        << (c.resources ? c.resources : "none");
  }
}

}  // namespace
