/*
 * Turns a dropped file, a file's bytes, a link or a script into a Continuation, and starts the run
 * again from one. Files and links are first reduced to a script, which then passes the one check
 * in continuation_from_script. A refusal at any step comes back as a value with ready false and
 * the reason in its note, so the run goes on untouched until go_on_from is called.
 */
#include "faces/common/continue_from.h"

#include "faces/common/page_link.h"
#include "files/handed_picture.h"
#include "screen/face.h"
#include "screen/quoted.h"

namespace {

// Three bytes of a link a byte of script at most, for the longest script a picture holds
// (a mebibyte).
constexpr std::size_t max_link_keys = std::size_t{3} << 20;

constexpr char nothing_changed[] = "; nothing changed";

// "/a/b.png" gives "b.png"; a path that ends in a slash stays whole, since the name after it would
// be empty.
std::string base_name(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

Continuation refused(const std::string& error) { return Continuation{false, "", error + nothing_changed}; }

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
  // Measured before keys_of_link decodes anything; a link of exactly 3,145,728 bytes still passes.
  if (link.size() > max_link_keys) return refused("the link " + shown + " is longer than any picture's keys");
  std::string script;
  switch (keys_of_link(link, script)) {
    case LinkKeys::none: return refused(shown + " is no link with keys (#keys=…)");
    case LinkKeys::bad_escape: return refused("the keys of " + shown + " are not URL-encoded");
    case LinkKeys::found: break;
  }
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

// The ready flag is not looked at here, so the caller must have checked it. The pause is ended
// first because start_again does not come back.
void go_on_from(FaceLoop& loop, const Continuation& continuation) {
  if (loop.paused) toggle_pause(loop, PaceClock::now());
  start_again(continuation.keys);
}
