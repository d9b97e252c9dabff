/*
 * Turns the terminfo entry that TERM names into a TerminalType, or refuses the terminal with a
 * cause. The record starts from its own defaults, which stand as they are when no entry is found;
 * an entry must place the cursor and set at least 8 colours before its sequences replace them.
 * Strings are copied out, so nothing in the record depends on the entry once it is destroyed.
 */
#include "faces/terminal/terminal_type.h"

extern "C" {
#include <unibilium.h>  // a C header without its own extern "C"
}

#include <cstring>

namespace {

// A terminfo string without its padding ($<5>), which only slow terminals of old needed.
std::string sequence(const unibi_term* entry, unibi_string name) {
  const char* text = unibi_get_str(entry, name);
  std::string out;
  // A capability the entry lacks gives an empty string.
  for (const char* c = text ? text : ""; *c; ++c) {
    // The jump lands on the '>' and the loop's step passes it: "ab$<5>cd" gives "abcd". A "$<"
    // that is never closed stays as text.
    if (c[0] == '$' && c[1] == '<' && std::strchr(c, '>')) c = std::strchr(c, '>');
    else out += *c;
  }
  return out;
}

bool extended_flag(const unibi_term* entry, const char* name) {
  for (std::size_t i = 0; i < unibi_count_ext_bool(entry); ++i) {
    if (std::strcmp(unibi_get_ext_bool_name(entry, i), name) == 0) {
      return unibi_get_ext_bool(entry, i) > 0;
    }
  }
  return false;
}

void set_title_sequences(const unibi_term* entry, TerminalType& type) {
  // A status line replaces only the start and end; push_title and pop_title keep their defaults.
  if (unibi_get_bool(entry, unibi_has_status_line) > 0 && unibi_get_str(entry, unibi_to_status_line)) {
    type.title_start = sequence(entry, unibi_to_status_line);
    type.title_end = sequence(entry, unibi_from_status_line);
  } else if (!extended_flag(entry, "XT")) {  // XT: it takes xterm's title sequences
    type.title_start.clear();
    type.title_end.clear();
    type.push_title.clear();
    type.pop_title.clear();
  }
}

}  // namespace

bool read_terminal_type(const char* term, TerminalType& type, std::string& cause) {
  type = TerminalType{};
  const std::string name = term ? term : "";
  if (name.empty()) {
    cause = "the terminal's type is unknown (TERM is not set)";
    return false;
  }
  unibi_term* entry = unibi_from_term(name.c_str());
  if (!entry) return true;  // no entry here: an ANSI terminal
  const bool places_cursor = unibi_get_str(entry, unibi_cursor_address) != nullptr;
  // An absent number comes back negative, so it fails this test too.
  const bool colours = unibi_get_num(entry, unibi_max_colors) >= 8 &&
                       unibi_get_str(entry, unibi_set_a_foreground) != nullptr;
  if (!places_cursor || !colours) {
    cause = "the terminal type '" + name + "' (TERM) " +
            (places_cursor ? "has no colours" : "cannot place its cursor");
    unibi_destroy(entry);
    return false;
  }
  type.enter_alternate = sequence(entry, unibi_enter_ca_mode);
  type.leave_alternate = sequence(entry, unibi_exit_ca_mode);
  type.hide_cursor = sequence(entry, unibi_cursor_invisible);
  type.show_cursor = sequence(entry, unibi_cursor_normal);
  type.no_wrap = sequence(entry, unibi_exit_am_mode);
  type.wrap = sequence(entry, unibi_enter_am_mode);
  set_title_sequences(entry, type);
  type.direct_colors = extended_flag(entry, "RGB") || extended_flag(entry, "Tc");
  // Rounded down to 8 or 16: 256 gives 16.
  type.colors = unibi_get_num(entry, unibi_max_colors) >= 16 ? 16 : 8;
  type.bold = unibi_get_str(entry, unibi_enter_bold_mode) != nullptr;
  unibi_destroy(entry);
  return true;
}
