#pragma once
// The screen as a picture of colour numbers: 640 x 480 in graphics mode, 640 x 400 in
// text mode (the 80 x 25 cells in the 8 x 16 font on colour 0).
#include <cstdint>
#include <vector>

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> colors;  // one colour number 0 to 15 a pixel, row by row
};

// blink_visible: whether blinking characters are drawn (their visible phase) or hidden.
Picture screen_picture(bool blink_visible = true);
// Draws the text mode screen into 640 x 400 colour numbers.
void draw_text_screen(std::uint8_t* colors, bool blink_visible);

// The screen as a 4:3 display shows it: 640 x 480 in both modes, the text mode's 640 x 400
// stretched as a VGA monitor stretches 80 x 25 text, each of the 480 rows showing the
// text row nearest to its centre.
constexpr int shown_width = 640;
constexpr int shown_height = 480;
inline int text_row_of_frame_row(int frame_row) {
  return (2 * frame_row + 1) * 400 / (2 * shown_height);
}
Picture shown_picture(bool blink_visible = true);
