/*
 * Reads a picture file forward in bounded steps and words the reasons for giving up. The functions
 * share one Reading, whose error string receives the message. A failed read has set that message
 * already, but an early end has not, so the caller must word that case itself.
 */
#include "files/picture_reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// What a reader takes besides the image and the keys (other programs' text, profiles,
// extensions) before it gives up: more than any picture of vorelint's holds, also one
// that another program wrote again.
constexpr std::uint64_t most_other_bytes = std::uint64_t{16} << 20;

}  // namespace

bool fail_reading(Reading& in, const std::string& why) {
  in.error = in.name + ": " + why;
  return false;
}

Got read_exactly(Reading& in, void* into, std::size_t size) {
  if (std::fread(into, 1, size, in.file) == size) return Got::all;
  if (!std::ferror(in.file)) return Got::end;
  const int cause = errno != 0 ? errno : EIO;
  in.error = "cannot read " + in.name + ": " + std::strerror(cause);
  return Got::failed;
}

// Goes through a 64 KiB buffer: 150000 bytes are read as 65536, 65536 and 18928. A size of zero
// reads nothing and gives Got::all.
Got skip_bytes(Reading& in, std::uint64_t size) {
  char buffer[1 << 16];
  while (size > 0) {
    const std::size_t part = static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof buffer));
    const Got got = read_exactly(in, buffer, part);
    if (got != Got::all) return got;
    size -= part;
  }
  return Got::all;
}

bool take_other_bytes(Reading& in, std::uint64_t size, const char* format) {
  // The sum runs over the whole file, so many small blocks reach the limit as one large block
  // does; exactly 16 MiB still passes.
  in.other_bytes += size;
  if (in.other_bytes <= most_other_bytes) return true;
  return fail_reading(in, std::string("a ") + format + " file with more than " +
                      std::to_string(most_other_bytes >> 20) +
                      " MiB besides its image and its keys, more than any picture of vorelint's holds");
}

std::string no_keys(const char* format, const char* carriers, const std::string& missing,
                    bool ours) {
  const std::string without = std::string("a ") + format + " file without keys";
  // For vorelint's own file the full log is the reason given, and missing goes unused.
  if (ours) {
    return without + ": vorelint made it once its key log was full (" +
           std::to_string(key_log_room) + " bytes of script), and such " + carriers + " carry none";
  }
  return without + " (" + missing + "): only the " + carriers + " of vorelint and vorelint-shot carry them";
}

