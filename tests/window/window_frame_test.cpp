// The frame the window shows: the 16 colours, text mode stretched to 4:3, blinking, and
// where the frame sits in a window of any size.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "screen/screen.h"
#include "screen/services.h"
#include "faces/window/window_frame.h"
#include "support/screen_check.h"

namespace {

// The VGA colours: channels 0 or 170 for colours 0 to 7, brown 170, 85, 0; 85 or 255
// for 8 to 15. Bit 0 is blue, bit 1 green, bit 2 red.
std::uint32_t vga_argb(int color) {
  const int low = color < 8 ? 0 : 85, high = color < 8 ? 170 : 255;
  int red = color & 4 ? high : low, green = color & 2 ? high : low, blue = color & 1 ? high : low;
  if (color == 6) green = 85;
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::vector<std::uint32_t> frame(bool blink_visible = true) {
  std::vector<std::uint32_t> pixels(frame_width * frame_height, 0x12345678u);
  std::vector<std::uint8_t> text;
  convert_frame(pixels.data(), frame_width * 4, blink_visible, text);
  return pixels;
}

// The screen picture scaled to 640 x 480 by taking, for each frame pixel, the picture
// pixel nearest to its centre.
Picture scaled_to_frame(const Picture& picture) {
  Picture scaled;
  scaled.width = frame_width;
  scaled.height = frame_height;
  for (int y = 0; y < frame_height; ++y) {
    const int source = static_cast<int>((y + 0.5) * picture.height / frame_height);
    for (int x = 0; x < frame_width; ++x) {
      scaled.colors.push_back(picture.colors[source * picture.width + x]);
    }
  }
  return scaled;
}

// The frame's pixels as colour numbers; 255 where a pixel is none of the 16 colours.
Picture colors_of(const std::vector<std::uint32_t>& pixels) {
  Picture picture;
  picture.width = frame_width;
  picture.height = frame_height;
  for (std::uint32_t pixel : pixels) {
    int number = 255;
    for (int color = 0; color < 16; ++color) {
      if (vga_argb(color) == pixel) number = color;
    }
    picture.colors.push_back(static_cast<std::uint8_t>(number));
  }
  return picture;
}

TEST(WindowFrame, GraphicsPixelsShowTheSixteenVgaColours) {
  reset_screen();
  set_screen_mode(12);
  for (int y = 0; y < frame_height; ++y) {
    for (int x = 0; x < frame_width; ++x) pixel_at(x, y) = static_cast<std::uint8_t>((x / 40 + y) % 16);
  }
  const std::vector<std::uint32_t> pixels = frame();
  for (int y = 0; y < frame_height; ++y) {
    for (int x = 0; x < frame_width; ++x) {
      ASSERT_EQ(pixels[y * frame_width + x], vga_argb((x / 40 + y) % 16)) << x << "," << y;
    }
  }
}

TEST(WindowFrame, DefaultFigureIsTheScreenPixelForPixel) {
  run_keys("886");
  EXPECT_TRUE(same_picture(colors_of(frame()), screen_picture(), "window-frame-default-figure"));
}

TEST(WindowFrame, TextScreenIsStretchedTo480RowsLikeAVgaMonitor) {
  run_keys("86");
  ASSERT_EQ(screen.mode, ScreenMode::text);
  EXPECT_TRUE(same_picture(colors_of(frame()), scaled_to_frame(screen_picture()),
                           "window-frame-closing-screen"));
  // Every fifth text row is shown twice: frame rows 0 to 5 show text rows 0, 1, 2, 2, 3, 4.
  const int expected[] = {0, 1, 2, 2, 3, 4, 5, 6, 7, 7, 8, 9};
  for (int y = 0; y < 12; ++y) EXPECT_EQ(text_row_of_frame_row(y), expected[y]) << y;
  EXPECT_EQ(text_row_of_frame_row(479), 399);
}

TEST(WindowFrame, BlinkingCharactersHideInTheirHiddenPhaseOnly) {
  run_keys("86");
  EXPECT_TRUE(screen_blinks());
  EXPECT_TRUE(same_picture(colors_of(frame(false)), scaled_to_frame(screen_picture(false)),
                           "window-frame-closing-screen-hidden"));
  // The thanks line (row 9) is gone, the credit lines stay.
  const Picture visible = colors_of(frame(true)), hidden = colors_of(frame(false));
  int thanks_pixels = 0;
  for (int y = 8 * 16 * 6 / 5; y < 9 * 16 * 6 / 5; ++y) {
    for (int x = 0; x < frame_width; ++x) {
      thanks_pixels += visible.colors[y * frame_width + x] == 9;
      EXPECT_EQ(hidden.colors[y * frame_width + x], 0);
    }
  }
  EXPECT_GT(thanks_pixels, 100);
  for (int y = 0; y < 8 * 16 * 6 / 5; ++y) {
    for (int x = 0; x < frame_width; ++x) {
      ASSERT_EQ(hidden.colors[y * frame_width + x], visible.colors[y * frame_width + x]);
    }
  }
}

TEST(WindowFrame, OnlyATextScreenWithBlinkingCharactersBlinks) {
  run_keys("");
  EXPECT_FALSE(screen_blinks());  // graphics mode
  reset_screen();
  set_text_color(25);
  print_text("   ");  // blinking blanks show nothing
  EXPECT_FALSE(screen_blinks());
  print_text("x");
  EXPECT_TRUE(screen_blinks());
}

// 16 frames of 70 Hz: 228.57 ms visible, then as long hidden.
TEST(WindowFrame, BlinkPhasesLastSixteenFramesOfSeventyHertz) {
  struct Phase {
    std::uint64_t ms;
    bool visible;
    std::uint64_t next_change;
  };
  const Phase phases[] = {{0, true, 229},      {228, true, 229},    {229, false, 458},
                          {457, false, 458},   {458, true, 686},    {685, true, 686},
                          {686, false, 915},   {16000, true, 16229}, {16229, false, 16458}};
  for (const Phase& p : phases) {
    EXPECT_EQ(blink_visible_at(p.ms), p.visible) << p.ms;
    EXPECT_EQ(next_blink_change(p.ms), p.next_change) << p.ms;
  }
}

struct RectCase {
  int width, height;
  FrameRect expected;
};

TEST(WindowFrame, FrameSitsCentredAtAWholeScaleUnlessThatIsMuchSmaller) {
  const RectCase cases[] = {
      {640, 480, {0, 0, 640, 480}},       {1280, 960, {0, 0, 1280, 960}},
      {1920, 1080, {320, 60, 1280, 960}}, {1280, 1024, {0, 32, 1280, 960}},
      {2560, 1440, {320, 0, 1920, 1440}}, {3840, 2160, {640, 120, 2560, 1920}},
      {700, 500, {30, 10, 640, 480}},
      // 1x would lose more than a fifth: the largest 4:3 rectangle instead.
      {1366, 768, {171, 0, 1024, 768}},   {1440, 800, {187, 0, 1066, 800}},
      {1000, 1000, {0, 125, 1000, 750}},
      // Below one frame it shrinks, still at 4:3.
      {320, 240, {0, 0, 320, 240}},       {400, 240, {40, 0, 320, 240}},
      {320, 400, {0, 80, 320, 240}},      {639, 480, {0, 0, 639, 479}},
  };
  for (const RectCase& c : cases) {
    const FrameRect r = frame_rect(c.width, c.height);
    EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
              (std::vector<int>{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
        << c.width << "x" << c.height;
  }
}

}  // namespace
