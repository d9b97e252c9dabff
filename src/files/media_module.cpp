// The media modules loaded on first use, from a place fixed relative to the program itself
// (never from the environment or the current folder), and the calls of video_file.h and
// replot_file.h that go to it. A module that is missing, damaged or of another build fails
// the call that needed it, with the file's name and the reason; nothing else needs it.
#include "files/media_module.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "files/png_file.h"
#include "screen/quoted.h"

#ifndef VORELINT_MEDIA_INSTALLED
#error "VORELINT_MEDIA_INSTALLED names the installed modules' folder relative to the programs'"
#endif

namespace {

bool write_png_call(const std::string& path, const Picture& picture, std::string& error, const PictureKeys& keys,
                    const std::string& description, const std::string& drawing) {
  return write_png(path, picture, error, keys, description, drawing);
}

const MediaHost host{&begin_replacing, &write_bytes_to, &finish_replacing, &abandon_replacing,
                     &write_png_call,  &merge_marks,    &keep_ray_budget,  &software_name,
                     &keys_in_plain_text};

std::string program_folder() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string program(path, static_cast<std::size_t>(length));
  return program.substr(0, program.rfind('/') + 1);
}

// In the build tree a module lies beside the programs; installed, in their private
// folder (VORELINT_MEDIA_INSTALLED, relative to the programs').
std::string module_path(const char* file) {
  std::string folder = program_folder();
  const std::string beside = folder + file;
  struct stat status{};
  if (!folder.empty() && stat(beside.c_str(), &status) == 0) return beside;
  // The program's own folder has no links on its way (the system resolved them), so
  // each "../" is its parent's, as a person reads it.
  std::string_view installed = VORELINT_MEDIA_INSTALLED;
  while (installed.rfind("../", 0) == 0 && folder.size() > 1) {
    folder.erase(folder.rfind('/', folder.size() - 2) + 1);
    installed.remove_prefix(3);
  }
  return folder + std::string(installed) + "/" + file;
}

// A module's table, checked, or why there is none. Kept loaded until the end.
struct Loaded {
  const void* calls = nullptr;
  std::string failure;
};

template <typename Calls>
Loaded load_module(const char* file, const char* entry_name, const char* job) {
  Loaded loaded;
  const std::string path = module_path(file);
  const std::string failing = "cannot load " + quoted(path, quoted_path_most) + ", which makes " + job + ": ";
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    // The loader's own words, less the file's name they begin with.
    const char* text = dlerror();
    std::string why = text ? text : "unknown error";
    if (why.rfind(path + ": ", 0) == 0) why.erase(0, path.size() + 2);
    loaded.failure = failing + why;
    return loaded;
  }
  using Entry = const Calls* (*)(const MediaHost*);
  const auto entry = reinterpret_cast<Entry>(dlsym(module, entry_name));
  const Calls* calls = entry ? entry(&host) : nullptr;
  if (!calls || calls->mark.size != sizeof(Calls) || calls->mark.build_mark != media_build_mark) {
    loaded.failure = failing + (entry ? "it belongs to another build of the programs"
                                      : "it is not one of vorelint's modules");
    dlclose(module);
    return loaded;
  }
  loaded.calls = calls;
  return loaded;
}

// Each loaded once, by whichever thread asks first (a recording's writer, say).
const VideoCalls* video_calls(std::string& error) {
  static const Loaded loaded = load_module<VideoCalls>("vorelint-video.so", "vorelint_video_calls", "videos");
  if (!loaded.calls) error = loaded.failure;
  return static_cast<const VideoCalls*>(loaded.calls);
}

const ReplotCalls* replot_calls(std::string& error) {
  static const Loaded loaded =
      load_module<ReplotCalls>("vorelint-replot.so", "vorelint_replot_calls", "re-plots and vector files");
  if (!loaded.calls) error = loaded.failure;
  return static_cast<const ReplotCalls*>(loaded.calls);
}

}  // namespace

bool videos_made() { return true; }

bool replots_made() { return true; }

bool begin_video(VideoFile& video, const std::string& path, const VideoSettings& settings, bool as_new,
                 std::string& error) {
  video = VideoFile{};
  const VideoCalls* calls = video_calls(error);
  if (!calls) error = "cannot write " + quoted(path, quoted_path_most) + ": " + error;
  return calls && calls->begin_video(video, path, settings, as_new, error);
}

// Only a video begun has frames, an end or an abandon: the module is loaded then.
void add_video_frame(VideoFile& video, const std::uint8_t* colors, std::int64_t at) {
  std::string error;
  if (const VideoCalls* calls = video_calls(error)) calls->add_video_frame(video, colors, at);
}

bool finish_video(VideoFile& video, std::int64_t end, const VideoTags& tags, std::string& error) {
  const VideoCalls* calls = video_calls(error);
  return calls && calls->finish_video(video, end, tags, error);
}

void abandon_video(VideoFile& video) {
  std::string error;
  if (const VideoCalls* calls = video_calls(error)) calls->abandon_video(video);
}

bool read_video_keys(std::FILE* file, const std::string& first_bytes, const std::string& name,
                     std::string& keys, std::string& error) {
  const VideoCalls* calls = video_calls(error);
  if (!calls) error = name + ": " + error;
  return calls && calls->read_video_keys(file, first_bytes, name, keys, error);
}

Picture replot_picture(const ReplotOptions& options, const Picture& screen, FigureRecord& record) {
  std::string error;
  const ReplotCalls* calls = replot_calls(error);
  return calls ? calls->replot_picture(options, screen, record) : Picture{};
}

bool write_replot(const std::string& path, ReplotFormat format, const ReplotOptions& options,
                  const Picture& screen, FigureRecord& record, const PictureKeys& keys,
                  const std::string& drawing, const std::string& description, ReplotReport& report,
                  std::string& error) {
  const ReplotCalls* calls = replot_calls(error);
  if (!calls) error = "cannot write " + quoted(path, quoted_path_most) + ": " + error;
  return calls && calls->write_replot(path, format, options, screen, record, keys, drawing, description,
                                      report, error);
}
