#pragma once
// The files made and read by FFmpeg's libraries and by cairo live in two modules of their
// own, which a program loads the first time a run needs one: vorelint-video.so (videos
// written and their keys read back) and vorelint-replot.so (re-plots at any size, SVG and
// PDF files). A run that writes a plain picture maps neither those libraries nor the
// hundred more they bring, and starts in a few milliseconds; a re-plot maps no FFmpeg.
//
// A module is a table of what it does (VideoCalls, ReplotCalls: the functions of
// video_file.h and replot_file.h that need the libraries), given the table of what it
// takes from the program that loaded it (MediaHost: the files written whole, whose new
// files' names the program's own signal handlers remove, and the record of a figure).
// Both sides are built from the same sources at the same time; media_build_mark tells a
// module of another build from the program's own.
#include <cstdint>
#include <cstdio>
#include <string>

#include "files/figure_record.h"
#include "files/picture_keys.h"
#include "files/replaced_file.h"
#include "files/replot_file.h"
#include "files/video_file.h"
#include "screen/picture.h"

struct MediaHost {
  bool (*begin_replacing)(const std::string& path, ReplacedFile& out, std::string& error, bool as_new);
  bool (*write_bytes_to)(ReplacedFile& out, const void* bytes, std::size_t length);
  bool (*finish_replacing)(ReplacedFile& out, std::string& error);
  void (*abandon_replacing)(ReplacedFile& out);
  bool (*write_png)(const std::string& path, const Picture& picture, std::string& error,
                    const PictureKeys& keys, const std::string& description, const std::string& drawing);
  std::uint64_t (*merge_marks)(FigureRecord& record, int grid);
  void (*keep_ray_budget)(FigureRecord& record);
  const char* (*software_name)();
  bool (*keys_in_plain_text)(const std::string& keys);
};

// What every module's table begins with.
struct MediaMark {
  std::uint64_t build_mark;  // media_build_mark of the module's build
  std::uint32_t size;        // the size of its table there
};

struct VideoCalls {
  MediaMark mark;
  bool (*begin_video)(VideoFile& video, const std::string& path, const VideoSettings& settings,
                      bool as_new, std::string& error);
  void (*add_video_frame)(VideoFile& video, const std::uint8_t* colors, std::int64_t at);
  bool (*finish_video)(VideoFile& video, std::int64_t end, const VideoTags& tags, std::string& error);
  void (*abandon_video)(VideoFile& video);
  bool (*read_video_keys)(std::FILE* file, const std::string& first_bytes, const std::string& name,
                          std::string& keys, std::string& error);
};

struct ReplotCalls {
  MediaMark mark;
  Picture (*replot_picture)(const ReplotOptions& options, const Picture& screen, FigureRecord& record);
  bool (*write_replot)(const std::string& path, ReplotFormat format, const ReplotOptions& options,
                       const Picture& screen, FigureRecord& record, const PictureKeys& keys,
                       const std::string& drawing, const std::string& description,
                       ReplotReport& report, std::string& error);
};

// The records that cross between the two, by size, with the version: a module built from
// other sources than the program's is refused before any of its calls is made.
constexpr std::uint64_t media_calls_version = 1;  // one more at each change of the tables
constexpr std::uint64_t media_build_mark =
    (media_calls_version << 48) ^ (std::uint64_t{sizeof(MediaHost)} << 40) ^
    (std::uint64_t{sizeof(VideoCalls) + sizeof(ReplotCalls)} << 32) ^ (std::uint64_t{sizeof(VideoFile)} << 20) ^
    (std::uint64_t{sizeof(ReplotOptions)} << 10) ^ std::uint64_t{sizeof(FigureRecord)} ^
    (std::uint64_t{sizeof(ReplacedFile)} << 26) ^ (std::uint64_t{sizeof(PictureKeys)} << 16);

// Each module's one entry point, looked up by its name: its calls, given the program's.
extern "C" const VideoCalls* vorelint_video_calls(const MediaHost* host);
extern "C" const ReplotCalls* vorelint_replot_calls(const MediaHost* host);
