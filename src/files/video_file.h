#pragma once
// Video files of the screen as a 4:3 display shows it (see shown_picture), each screen
// pixel a square of scale x scale pixels, encoded and written by FFmpeg's libraries
// (libavcodec, libavformat, libswscale):
//   .webm  VP9 in RGB (profile 1, 4:4:4): lossless (lossless), else at high quality;
//   .mp4   H.264, 4:2:0;
//   .apng, .png  animated PNG in the 16 colours, lossless, looping like the GIF files.
// RGB keeps each pixel's own colour (up to the encoding's small error), so the default
// scale is 1 there; 4:2:0 keeps a colour for each 2 x 2 square of pixels, so that from
// scale 2 on each screen pixel keeps its own, and the default scale of an MP4 is 2.
//
// The frames are encoded as they come, and their packets kept in a file without a name
// beside the video (or in the temporary folder for a device or a FIFO). The video itself
// is written at the end, once the key script of its last screen is known: its metadata
// carries that script, the program's name and, for a recording, the frames it dropped
// (see picture_keys.h). Written whole or not at all (see replaced_file).
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/picture_keys.h"
#include "files/replaced_file.h"

enum class VideoFormat { webm, mp4, apng };

// The format a name asks for by its extension (any case); false for none of them.
bool video_format_of(const std::string& path, VideoFormat& format);
// "WebM", "MP4", "APNG".
const char* video_format_name(VideoFormat format);

constexpr int most_video_scale = 8;

struct VideoSettings {
  VideoFormat format = VideoFormat::webm;
  int scale = 0;          // 1 to most_video_scale; 0: the format's default
  bool lossless = false;  // WebM only: VP9's lossless RGB
  // Frames a second: frame k is shown from k / frame_rate seconds on. 0: the times given
  // with each frame are milliseconds, and each frame is shown until the next (recordings).
  int frame_rate = 30;
  int threads = 0;        // the encoder's threads; 0: its own choice
  bool real_time = false;  // the encoder's fastest settings, for a recording as it runs
};

// The scale the settings give (their own, or the format's default).
int video_scale(const VideoSettings& settings);

struct VideoEncoding;  // FFmpeg's side, in video_encoding.h

struct VideoFile {
  ReplacedFile out;  // opened at the start, written at the end
  VideoSettings settings;
  VideoEncoding* encoding = nullptr;
  std::FILE* packets = nullptr;  // the encoded frames until the end
  std::int64_t packet_bytes = 0;
  std::int64_t key_at_bytes = 0;  // packet_bytes after the last key frame
  bool key_asked = false;         // a key frame asked for, its packet not yet come
  std::int64_t last_at = -1;     // the time of the last frame given
  int frames = 0;                // frames given
  int write_error = 0;           // errno of the first failed write of the packets
  std::string failure;           // why the video cannot be finished, once it cannot
};

// Opens the file (see begin_replacing: replacing a file of that name or, as_new, beside
// it) and the encoder. False, nothing left behind, with the reason: the name cannot be
// written, or the encoder refuses the size or is missing.
bool begin_video(VideoFile& video, const std::string& path, const VideoSettings& settings,
                 bool as_new, std::string& error);
// Encodes the next frame, 640 x 480 colour numbers, shown from `at` on (a frame number,
// or milliseconds; later than the frame before: a time already given is moved on).
void add_video_frame(VideoFile& video, const std::uint8_t* colors, std::int64_t at);
// Whether the video can no longer be finished (why in video.failure).
bool video_failed(const VideoFile& video);
// The bytes of encoded frames so far: about the size of the video.
std::int64_t video_bytes(const VideoFile& video);

struct VideoTags {
  PictureKeys keys;  // the script that makes the last screen, where there is one
  int dropped = -1;  // the frames a recording dropped; -1: not a recording
};
// Ends the video with the last frame shown until `end` (a frame number or milliseconds)
// and writes the file with its tags; gives it its name, taken then in video.out.path.
// False, nothing left behind, when any of it could not be written.
bool finish_video(VideoFile& video, std::int64_t end, const VideoTags& tags, std::string& error);
void abandon_video(VideoFile& video);

// The names of the tags in WebM and MP4 files.
constexpr const char* video_keys_tag = "VORELINT_KEYS";
constexpr const char* video_dropped_tag = "VORELINT_DROPPED_FRAMES";

// The key script a WebM or MP4 file of ours carries, read with libavformat from the file
// at path (first_bytes were read from it already: the reader starts with them). False
// with the message, which names the file, as read_picture_keys says it.
bool read_video_keys(std::FILE* file, const std::string& first_bytes, const std::string& name,
                     std::string& keys, std::string& error);
// Whether this build makes videos (the programs in WebAssembly have no FFmpeg).
bool videos_made();
// Whether the file's first bytes are those of a WebM (Matroska) or MP4 file.
bool looks_like_video(const std::string& first_bytes);
