#pragma once
// The midpoint method of draw_ellipse, apart from the pixels it sets: calls
// set_four(h, v) for each step's offsets from the centre, h across and v down, which
// stand for the four points (±h, ±v). k is the aspect as k/256, applied to the vertical
// offsets, or to the horizontal ones when wide; [ ] rounds halves up.
inline int aspect_scaled(int k, int offset) { return (k * offset + 128) >> 8; }

template <typename SetFour>
void midpoint_ellipse(int radius, int k, bool wide, SetFour&& set_four) {
  auto step = [&](int dx, int dy) {
    set_four(wide ? aspect_scaled(k, dx) : dx, wide ? dy : aspect_scaled(k, dy));
  };
  int px = 0, py = radius, d = 1 - radius;
  for (;;) {
    step(px, py);
    step(py, px);
    if (px >= py) break;
    if (d < 0) {
      d += 2 * px + 3;
    } else {
      d += 2 * (px - py) + 5;
      --py;
    }
    ++px;
  }
}
