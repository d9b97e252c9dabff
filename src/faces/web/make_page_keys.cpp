// Writes the page's key tables (the file named, pc_keys.js, which web/keys.js imports) at
// build time: the PC key table of the seam under the names the browser's key events give
// the keys, and the kinds of the page's events, so that no number of them is kept by
// hand in the page's scripts.
#include <cstdio>
#include <string>

#include "faces/web/page_events.h"
#include "screen/face.h"

namespace {

struct PageKey {
  const char* name;  // KeyboardEvent.key
  std::uint8_t value;
};

// The keys that type a control character, by their code. Tab is the browser's: it moves
// the focus through the page.
constexpr PageKey control_characters[] = {
    {"Enter", key_code::enter}, {"Escape", key_code::esc}, {"Backspace", key_code::backspace}};

// The keys without a character that the page takes, by their scan code: the arrows, and
// the keypad's keys with NumLock off (the page takes Home to Delete only from the
// keypad). The function keys and the editing keys beside the letters are the browser's.
constexpr PageKey keys_without_character[] = {
    {"ArrowUp", scan_code::up},       {"ArrowDown", scan_code::down},
    {"ArrowLeft", scan_code::left},   {"ArrowRight", scan_code::right},
    {"Home", scan_code::home},        {"End", scan_code::end},
    {"PageUp", scan_code::page_up},   {"PageDown", scan_code::page_down},
    {"Insert", scan_code::insert},    {"Delete", scan_code::del}};

template <std::size_t n>
std::string object(const PageKey (&keys)[n]) {
  std::string text = "{";
  for (const PageKey& key : keys) {
    text += std::string(text.size() > 1 ? ", " : " ") + key.name + ": " + std::to_string(key.value);
  }
  return text + " }";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_page_keys OUT.js\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) {
    std::perror(argv[1]);
    return 1;
  }
  std::fprintf(out,
               "// Made at build time by src/faces/web/make_page_keys.cpp from the program's\n"
               "// key table (src/screen/pc_keys.h) and the page's events\n"
               "// (src/faces/web/page_events.h). Not to be edited.\n"
               "export const eventKind = { key: %d, character: %d, slower: %d, faster: %d, link: %d,\n"
               "  picture: %d, dropScript: %d };\n"
               "export const controlCharacters = %s;\n"
               "export const scanCodes = %s;\n",
               key_event, character_event, slower_event, faster_event, link_event,
               picture_event, drop_script_event,
               object(control_characters).c_str(), object(keys_without_character).c_str());
  return std::fclose(out) == 0 ? 0 : 1;
}
