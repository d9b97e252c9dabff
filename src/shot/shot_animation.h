#pragma once
// The picture tool's animation of a run: a frame at every key, one every so many polls
// while the program draws, and the screen at the end as the last, each as a 4:3 display
// shows it (see shown_picture). A frame at a key that the program waited for shows for
// half a second, one taken while it drew for 1/25 s, and the last one for 3 s before the
// animation starts again.
#include <cstdint>
#include <string>

constexpr std::int64_t default_frame_every = 2000;

// Starts taking frames of the run about to start on the memory face.
bool begin_shot_animation(const std::string& path, std::int64_t every, std::string& error);
// Takes the last frame, stops taking frames and writes the file.
bool finish_shot_animation(std::string& error);
// Stops taking frames and leaves nothing behind.
void abandon_shot_animation();
