#pragma once
// How large the window opens: the whole scale of 640 x 480 that fits the desktop's usable
// screen with room for the window manager's frame. Plain functions, without SDL.

// The room a window has on the desktop, in pixels.
struct DesktopRoom {
  int width = 0, height = 0;  // the usable screen: the work area, without panels and docks
  double desktop_scale = 1;   // the desktop's own scale factor: 1 at 96 dpi, 2 at 192 dpi
  bool window_manager = true; // a window manager, which puts a frame around the window
};

// The frame a window manager puts around a window, in pixels.
struct FrameRoom {
  int top = 0, left = 0, right = 0, bottom = 0;
};

// The frame as most window managers draw it (a title bar and thin borders) at the
// desktop's scale; none without a window manager.
FrameRoom estimated_frame(const DesktopRoom& room);

// The largest whole scale whose window, framed, fits the room; at least 1.
int largest_fitting_scale(const DesktopRoom& room, const FrameRoom& frame);

struct ScaleChoice {
  int scale = 1;
  bool clamped = false;  // the scale asked for did not fit and was made smaller
  bool fits = true;      // false where even 1x with its frame is larger than the room
};

// The scale asked for (0: none), made to fit the room; none asked, the largest that fits.
// A room of 0 x 0 is a screen not known, where every window is taken to fit.
ScaleChoice choose_scale(const DesktopRoom& room, int asked);

// The desktop's scale factor from what it says of itself: GDK_SCALE (a whole number) when
// set, else the X resources' Xft.dpi over 96; 1 when neither says anything usable.
double desktop_scale_from(const char* gdk_scale, const char* x_resources);
