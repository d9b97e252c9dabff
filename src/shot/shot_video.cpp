/*
 * Passes the frames of a run to the encoder through one file-wide video: begin first, then either
 * finish or abandon.
 */
#include "shot/shot_video.h"

#include "screen/face.h"
#include "shot/shot_progress.h"

namespace {

VideoFile video;

bool encode_frame(const std::uint8_t* colors, std::int64_t frame) {
  add_video_frame(video, colors, frame);
  show_progress(frame + 1);
  return !video_failed(video);
}

}  // namespace

bool begin_shot_video(const ShotVideoOptions& options, std::string& error) {
  VideoSettings settings = options.settings;
  settings.frame_rate = options.timing.fps;
  if (!begin_video(video, options.path, settings, false, error)) return false;
  begin_video_frames(options.timing, encode_frame);
  return true;
}

bool finish_shot_video(std::string& error) {
  // The held frames still go through encode_frame, so they must be taken before the file is
  // finished and its frame count read.
  end_video_frames();
  return finish_video(video, video_frames_taken(), VideoTags{screen_key_script(), -1}, error);
}

void abandon_shot_video() {
  stop_video_frames();
  abandon_video(video);
}
