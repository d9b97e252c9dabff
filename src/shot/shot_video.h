#pragma once
// The picture tool's video of a run (--video): the drawing as it looks at a speed of so
// many points a second. The polls of the run are numbered from 1 across all its keys, the
// first at 0 s, the next 1/speed s later and so on, and a wait for a key takes no time:
// frame k, shown from k / fps seconds on, is the screen at poll floor(k * speed / fps) + 1,
// after that poll's point was drawn. The last screen of the run, which the picture
// shows, is then held for the hold's seconds (one frame at least).
#include <cstdint>
#include <string>

#include "files/video_file.h"

constexpr int default_video_fps = 30;
constexpr std::int64_t default_video_speed = 10000;  // points a second
constexpr std::int64_t default_video_hold_ms = 2000;

struct ShotVideoOptions {
  std::string path;
  VideoSettings settings;
  std::int64_t speed_milli = default_video_speed * 1000;  // thousandths of a point a second
  std::int64_t hold_ms = default_video_hold_ms;
};

// The poll whose screen frame k shows.
std::int64_t frame_poll(std::int64_t frame, std::int64_t speed_milli, int fps);
// The frames of a run of `polls` polls, the hold's included.
std::int64_t video_frame_count(std::int64_t polls, const ShotVideoOptions& options);

// Opens the file and starts taking frames of the run about to start on the memory face.
bool begin_shot_video(const ShotVideoOptions& options, std::string& error);
// The frames so far.
std::int64_t shot_video_frames();
// Takes the held last screen, stops taking frames and writes the file.
bool finish_shot_video(std::string& error);
// Stops taking frames and leaves nothing behind.
void abandon_shot_video();
