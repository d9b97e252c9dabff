#pragma once
// The picture tool's video of a run (--video): its frames (see video_frames.h) encoded
// into a video file (see video_file.h) as they come, written at the end.
#include <cstdint>
#include <string>

#include "files/video_file.h"
#include "shot/video_frames.h"

struct ShotVideoOptions {
  std::string path;
  VideoSettings settings;
  VideoTiming timing;
};

// Opens the file and starts taking frames of the run about to start on the memory face.
bool begin_shot_video(const ShotVideoOptions& options, std::string& error);
// Takes the held last screen, stops taking frames and writes the file.
bool finish_shot_video(std::string& error);
// Stops taking frames and leaves nothing behind.
void abandon_shot_video();
