#pragma once
// What a recording is written as, by its name's extension: an animated GIF (.gif), or a
// video (.webm, .mp4, .apng, .png; see video_file.h) made for a recording as it runs:
// each frame shown from its time in milliseconds until the next, the encoder at its
// fastest, and the frames the recording dropped said in the file's metadata. A name
// with another extension or none (a FIFO, a device) takes the format given for it.
#include <cstdint>
#include <string>

#include "files/gif_file.h"
#include "files/picture_keys.h"
#include "files/video_file.h"

struct RecordingFile {
  bool video = false;
  GifAnimation animation;
  VideoFile movie;
};

// The formats a recording can take, by the extension they give a file: "gif", "webm",
// "mp4", "apng". False for another.
bool is_recording_format(const std::string& extension);
// Opens the file (see begin_replacing); false with the reason where it cannot be written.
bool begin_recording_file(RecordingFile& file, const std::string& path, bool as_new,
                          const std::string& other_format, std::string& error);
// The next frame, 640 x 480 colour numbers, shown from `at` milliseconds on.
void add_recorded_frame(RecordingFile& file, const std::uint8_t* colors, std::int64_t at);
// Whether the file can no longer be finished, and why.
bool recording_file_failed(const RecordingFile& file);
std::string recording_file_failure(const RecordingFile& file);
std::int64_t recording_file_bytes(const RecordingFile& file);
int recorded_frames(const RecordingFile& file);
// Writes the file with the last frame shown until `end`; its name then in file_path.
bool finish_recording_file(RecordingFile& file, std::int64_t end, const PictureKeys& keys,
                           int dropped, std::string& error);
void abandon_recording_file(RecordingFile& file);
const std::string& recording_file_path(const RecordingFile& file);
