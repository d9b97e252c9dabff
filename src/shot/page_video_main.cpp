// The page's videos (in WebAssembly, in the worker web/video_worker.js): the picture tool's
// frames of a key script (see video_frames.h), each handed to the page's encoder as it
// comes. The program is built with ASYNCIFY: a frame's hand-over returns once the
// encoder has room for the next, so that the run goes no faster than the encoding.
#include <emscripten.h>

#include <cstdint>
#include <string>

#include "files/picture_keys.h"
#include "screen/face.h"
#include "screen/key_script.h"
#include "screen/screen.h"
#include "shot/shot_options.h"
#include "shot/shot_run.h"
#include "shot/video_frames.h"

extern "C" {
// Frame number `frame`, 640 x 480 colour numbers; returns once the encoder takes the next.
void web_video_frame(const std::uint8_t* colors, double frame);
// What the counting run found: the frames of the video, and the key script of its last
// screen (nullptr past the key log's bound); the 16 colours, 3 bytes each; the program.
void web_video_plan(double frames, const char* keys, const Rgb* colors, const char* software);
// Why no video is made of the script.
void web_video_refused(const char* message);
}

namespace {

// No video of the page's runs for more than this: the page holds the file in memory.
constexpr std::int64_t longest_video_s = 3600;

bool to_page(const std::uint8_t* colors, std::int64_t frame) {
  web_video_frame(colors, static_cast<double>(frame));
  return true;
}

bool timing_of(int fps, double speed_milli, double hold_ms, VideoTiming& timing) {
  if (fps < 1 || fps > 240 || !(speed_milli >= 1 && speed_milli <= 1e12) ||
      !(hold_ms >= 0 && hold_ms <= 3600000)) {
    web_video_refused("the frames a second, the speed or the hold are out of their range");
    return false;
  }
  timing = VideoTiming{fps, static_cast<std::int64_t>(speed_milli), static_cast<std::int64_t>(hold_ms)};
  return true;
}

bool parse(const char* script, KeyScript& keys) {
  keys = parse_key_script(script);
  if (keys.error.empty()) return true;
  web_video_refused(("the keys: " + keys.error).c_str());
  return false;
}

}  // namespace

// Runs the script once without frames: tells the page how many the video has and the
// keys of its last screen. 0, or -1 where the script or the timing is refused.
extern "C" EMSCRIPTEN_KEEPALIVE int plan_video(const char* script, int fps, double speed_milli,
                                              double hold_ms) {
  KeyScript keys;
  VideoTiming timing;
  if (!parse(script, keys) || !timing_of(fps, speed_milli, hold_ms, timing)) return -1;
  run_scripted(keys.keys, default_max_polls, keys.end_after);
  const std::int64_t frames = video_frame_count(memory_polls(), timing);
  if (frames > longest_video_s * fps) {
    web_video_refused(("the video would last " + std::to_string(frames / fps / 60) +
                       " minutes, more than the page makes (an hour)").c_str());
    return -1;
  }
  const PictureKeys last = screen_key_script();
  web_video_plan(static_cast<double>(frames), last ? last->c_str() : nullptr, palette.data(),
                 software_name());
  return 0;
}

// Runs the script again, handing every frame to the page: the number of frames.
extern "C" EMSCRIPTEN_KEEPALIVE double render_video(const char* script, int fps, double speed_milli,
                                                    double hold_ms) {
  KeyScript keys;
  VideoTiming timing;
  if (!parse(script, keys) || !timing_of(fps, speed_milli, hold_ms, timing)) return -1;
  begin_video_frames(timing, to_page);
  run_scripted(keys.keys, default_max_polls, keys.end_after);
  end_video_frames();
  return static_cast<double>(video_frames_taken());
}

int main() { return 0; }
