#pragma once
// A picture file read for its keys (picture_keys.h), shared by the readers of
// picture_keys.cpp, png_keys.cpp and gif_keys.cpp alone: the reading from start to end,
// its bounds and its messages.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "screen/key_log.h"

constexpr std::string_view gif_software_line = "vorelint ";
constexpr std::string_view gif_keys_line = "\nkeys: ";
// No writer puts more than the key log holds into a picture; a little more is allowed
// for the chunk's other fields and the comment's first line.
constexpr std::size_t longest_keys_text = key_log_room + 256;

// The file read from start to end, never by seeking, so that a pipe, a FIFO or a
// terminal's input reads as a file does.
struct Reading {
  std::FILE* file;
  std::string name;  // the file, quoted, for the messages
  std::string& error;
  std::uint64_t other_bytes = 0;  // read of neither the image nor the keys
  bool ours = false;              // the file says vorelint made it
  std::string* drawing = nullptr;  // a re-plot's drawing options, where asked for and found
};

// Sets the error, the file's name and why; false.
bool fail_reading(Reading& in, const std::string& why);

// What reading `size` bytes gave: all of them, the end of the file before, or a failure
// of the reading itself (a folder, a device that failed), which the error then says.
enum class Got { all, end, failed };

Got read_exactly(Reading& in, void* into, std::size_t size);
// Reads past `size` bytes.
Got skip_bytes(Reading& in, std::uint64_t size);
// The bytes of a file's other blocks, counted: false once there are too many.
bool take_other_bytes(Reading& in, std::uint64_t size, const char* format);

// Why a file of this format (whose `carriers`, "pictures" or "recordings", carry keys)
// has none: vorelint's own made once its key log was full, or another program's, which
// lacks what `missing` names.
std::string no_keys(const char* format, const char* carriers, const std::string& missing,
                    bool ours);

// The keys of a PNG file after its signature, and of a GIF file after its first six
// bytes; false with the error.
bool read_png_keys(Reading& in, std::string& keys);
bool read_gif_keys(Reading& in, std::string& keys);
