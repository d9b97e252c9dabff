#pragma once
// The frames of a video of a run on the memory face: the drawing as it looks at a speed of
// so many points a second. The polls of the run are numbered from 1 across all its keys,
// the first at 0 s, the next 1/speed s later and so on, and a wait for a key takes no
// time: frame k, shown from k / fps seconds on, is the screen at poll
// floor(k * speed / fps) + 1, after that poll's point was drawn. The last screen of the
// run is then held for the hold's seconds (one frame at least). Each frame goes to a sink
// as the screen as a 4:3 display shows it (see shown_picture), 640 x 480 colour numbers.
#include <cstdint>

constexpr int default_video_fps = 30;
constexpr std::int64_t default_video_speed = 10000;  // points a second
constexpr std::int64_t default_video_hold_ms = 2000;

struct VideoTiming {
  int fps = default_video_fps;
  std::int64_t speed_milli = default_video_speed * 1000;  // thousandths of a point a second
  std::int64_t hold_ms = default_video_hold_ms;
};

// The poll whose screen frame k shows.
std::int64_t frame_poll(std::int64_t frame, const VideoTiming& timing);
// The frames of a run of `polls` polls, the hold's included.
std::int64_t video_frame_count(std::int64_t polls, const VideoTiming& timing);

// Takes frame number `frame`; false when no more are wanted (the video failed).
using FrameSink = bool (*)(const std::uint8_t* colors, std::int64_t frame);
// Starts taking the frames of the run about to start.
void begin_video_frames(const VideoTiming& timing, FrameSink sink);
// The frames taken so far.
std::int64_t video_frames_taken();
// After the run: takes the held frames of the last screen, and stops.
void end_video_frames();
// Stops taking frames.
void stop_video_frames();
