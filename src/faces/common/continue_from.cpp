#include "faces/common/continue_from.h"

#include "files/handed_picture.h"
#include "screen/face.h"
#include "screen/quoted.h"

namespace {

// Three bytes of a link a byte of script at most, for the longest script a picture holds
// (a mebibyte).
constexpr std::size_t max_link_keys = std::size_t{3} << 20;

constexpr char nothing_changed[] = "; nothing changed";

std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

Continuation refused(const std::string& error) { return Continuation{false, "", error + nothing_changed}; }

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX as its byte; a '+' stays a '+', as the page's addresses have it.
bool percent_decoded(std::string_view text, std::string& decoded) {
  decoded.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = hex_digit(text[i + 1]), low = hex_digit(text[i + 2]);
    if (high < 0 || low < 0) return false;
    decoded += static_cast<char>(high << 4 | low);
    i += 2;
  }
  return true;
}

// The keys of the link's fragment, as the page reads its own address: all that follows
// #keys= or #embed&keys=.
bool keys_of_fragment(std::string_view link, std::string_view& value) {
  const std::size_t hash = link.find('#');
  if (hash == std::string_view::npos) return false;
  std::string_view fragment = link.substr(hash + 1);
  if (fragment.substr(0, 6) == "embed&") fragment.remove_prefix(6);
  if (fragment.substr(0, 5) != "keys=") return false;
  value = fragment.substr(5);
  return true;
}

}  // namespace

Continuation continuation_from_script(const std::string& script, const std::string& what) {
  const std::string error = key_script_error(script);
  if (!error.empty()) return refused("bad keys in " + what + ": " + error);
  return Continuation{true, script, "going on from the keys of " + what};
}

Continuation continuation_from_link(const std::string& text) {
  // The first line: a list of links (text/uri-list) or a line of text.
  std::string_view link = std::string_view(text).substr(0, text.find_first_of("\r\n"));
  while (!link.empty() && link.back() == ' ') link.remove_suffix(1);
  const std::string shown = quoted(link, quoted_most);
  std::string_view value;
  std::string script;
  if (!keys_of_fragment(link, value)) return refused(shown + " is no link with keys (#keys=…)");
  if (value.size() > max_link_keys) return refused("the keys of " + shown + " are longer than any picture holds");
  if (!percent_decoded(value, script)) return refused("the keys of " + shown + " are not URL-encoded");
  return continuation_from_script(script, "the link");
}

Continuation continuation_from_file(const std::string& path) {
  const std::string name = base_name(path);
  std::string keys, error;
  if (!read_handed_keys(path, name, keys, error)) return refused(error);
  return continuation_from_script(keys, quoted(name, quoted_path_most));
}

Continuation continuation_from_bytes(const std::string& bytes, const std::string& name) {
  std::string keys, error;
  if (!read_handed_keys_in(bytes, name, keys, error)) return refused(error);
  return continuation_from_script(keys, quoted(name, quoted_path_most));
}

void go_on_from(FaceLoop& loop, const Continuation& continuation) {
  if (loop.paused) toggle_pause(loop, PaceClock::now());
  start_again(continuation.keys);
}
