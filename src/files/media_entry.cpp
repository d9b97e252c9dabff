// A media module's entry point (VORELINT_VIDEO_MODULE or VORELINT_REPLOT_MODULE says
// which), and the calls it makes of the program: the files written
// whole are the program's own (their new files' names are kept for its signal handlers),
// and so is the record of a figure, so the module goes through the program's functions,
// never copies of them.
#include "files/media_module.h"
#include "files/png_file.h"

namespace {

const MediaHost* host = nullptr;

}  // namespace

bool begin_replacing(const std::string& path, ReplacedFile& out, std::string& error, bool as_new) {
  return host->begin_replacing(path, out, error, as_new);
}

bool write_bytes_to(ReplacedFile& out, const void* bytes, std::size_t length) {
  return host->write_bytes_to(out, bytes, length);
}

bool finish_replacing(ReplacedFile& out, std::string& error) { return host->finish_replacing(out, error); }

void abandon_replacing(ReplacedFile& out) { host->abandon_replacing(out); }

bool write_png(const std::string& path, const Picture& picture, std::string& error, const PictureKeys& keys,
               const std::string& description, const std::string& drawing) {
  return host->write_png(path, picture, error, keys, description, drawing);
}

std::uint64_t merge_marks(FigureRecord& record, int grid) { return host->merge_marks(record, grid); }

void keep_ray_budget(FigureRecord& record) { host->keep_ray_budget(record); }

const char* software_name() { return host->software_name(); }

bool keys_in_plain_text(const std::string& keys) { return host->keys_in_plain_text(keys); }

#if defined(VORELINT_VIDEO_MODULE)
extern "C" __attribute__((visibility("default"))) const VideoCalls* vorelint_video_calls(
    const MediaHost* program) {
  host = program;
  static const VideoCalls calls{{media_build_mark, sizeof(VideoCalls)}, &begin_video, &add_video_frame,
                                &finish_video, &abandon_video, &read_video_keys};
  return &calls;
}
#elif defined(VORELINT_REPLOT_MODULE)
extern "C" __attribute__((visibility("default"))) const ReplotCalls* vorelint_replot_calls(
    const MediaHost* program) {
  host = program;
  static const ReplotCalls calls{{media_build_mark, sizeof(ReplotCalls)}, &replot_picture, &write_replot};
  return &calls;
}
#else
#error "the module's kind is not given"
#endif
