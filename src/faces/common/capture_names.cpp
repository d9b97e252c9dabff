#include "faces/common/capture_names.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

bool is_folder(const std::string& path) {
  struct stat status {};
  return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// What xdg-user-dir says, without its line end; "" where it cannot be run.
std::string ask_xdg_user_dir() {
  std::FILE* answer = popen("xdg-user-dir PICTURES 2>/dev/null", "r");
  if (!answer) return "";
  std::string path;
  char buffer[4096];
  for (std::size_t count; (count = std::fread(buffer, 1, sizeof buffer, answer)) > 0;) {
    path.append(buffer, count);
  }
  if (pclose(answer) != 0) return "";
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  return path;
}

std::string current_folder() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string(".");
}

// The length of the printable UTF-8 character at text[at] (no C0 or C1 control, no DEL),
// or 0 when there is none.
std::size_t printable_length(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return lead >= 0x20 && lead != 0x7F ? 1 : 0;
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  char32_t code = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  static constexpr char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code >= lowest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return valid && code >= 0xA0 ? length : 0;  // 0x80 to 0x9F: the C1 controls
}

// Makes the folder and those above it that are missing, as `mkdir -p` does.
bool make_folders(const std::string& path) {
  if (is_folder(path)) return true;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !make_folders(path.substr(0, slash))) return false;
  return mkdir(path.c_str(), 0777) == 0 || (errno == EEXIST && is_folder(path));
}

}  // namespace

std::string pictures_folder(std::optional<std::string>& named) {
  if (!named) named = ask_xdg_user_dir();
  // A desktop makes the folder where it does not exist yet, and so does this: it may
  // have been named before anything was put there, or removed since.
  if (!named->empty() && (*named)[0] == '/' && make_folders(*named)) return *named;
  return current_folder();
}

std::string capture_name(const std::string& folder, std::time_t when, const std::string& extension) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  return folder + (folder.empty() || folder.back() == '/' ? "" : "/") + "vorelint-" + stamp + "." +
         extension;
}

std::string shown_name(const std::string& path) {
  std::string name = path;
  const char* home = std::getenv("HOME");
  const std::string prefix = home && *home ? std::string(home) + "/" : "";
  if (!prefix.empty() && prefix != "//" && name.compare(0, prefix.size(), prefix) == 0) {
    name = "~/" + name.substr(prefix.size());
  }
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = printable_length(name, at);
    shown += length ? name.substr(at, length) : "?";
    at += length ? length : 1;
  }
  return shown;
}
