/*
 * Turns a picture, given as a path or as bytes in memory, into a stdio stream for
 * read_picture_keys, which finds the keys. A path is opened first and its type checked on the
 * descriptor, so the file checked is the one read. Messages carry the quoted name to be shown, not
 * the path opened.
 */
#include "files/handed_picture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "files/picture_keys.h"
#include "screen/quoted.h"

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  // Regular files never get here, as the caller asks only about what S_ISREG refused.
  return "a device";
}

}  // namespace

bool read_handed_keys(const std::string& path, const std::string& shown_name, std::string& keys,
                      std::string& error) {
  const std::string name = quoted(shown_name, quoted_path_most);
  // Opened without waiting (a FIFO would wait for a writer), then looked at.
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    error = "cannot read " + name + ": " + std::strerror(errno);
    return false;
  }
  struct stat status {};
  const bool known = fstat(descriptor, &status) == 0;
  if (!known || !S_ISREG(status.st_mode)) {
    error = name + " is " + (known ? kind_of(status.st_mode) : "not to be looked at") + ", not a picture file";
    close(descriptor);
    return false;
  }
  // O_NONBLOCK served the open alone; the reads that follow are ordinary ones.
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  File file(fdopen(descriptor, "rb"));
  if (!file) {
    // The message is made before close, which could change errno. The descriptor is closed by hand
    // only here: once fdopen succeeds, the stream owns it.
    error = "cannot read " + name + ": " + std::strerror(errno);
    close(descriptor);
    return false;
  }
  return read_picture_keys(file.get(), name, keys, error);
}

bool read_handed_keys_in(const std::string& bytes, const std::string& name, std::string& keys,
                         std::string& error) {
  const std::string quoted_name = quoted(name, quoted_path_most);
  // Answered before fmemopen, which may refuse a size of 0 with a reason that tells a person
  // nothing.
  if (bytes.empty()) {
    error = quoted_name + ": an empty file, neither a picture nor a video";
    return false;
  }
  // The stream reads the caller's bytes in place and, opened "rb", does not write to them; it is
  // closed on return, while bytes still lives.
  File file(fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"));
  if (!file) {
    error = "cannot read " + quoted_name + ": " + std::strerror(errno);
    return false;
  }
  return read_picture_keys(file.get(), quoted_name, keys, error);
}
