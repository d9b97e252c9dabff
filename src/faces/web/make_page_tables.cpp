// Writes the page's tables into the folder named, at build time, so that no number of
// them is kept by hand in the page's scripts: pc_keys.js (which web/keys.js imports), the
// PC key table of the seam under the names the browser's key events give the keys, and
// the kinds of the page's events and the faces' keys; shown_frame.js (which web/screen.js imports), the
// numbers of the frame's place and of the blink; and shown_frame_cases.json, what the
// window's rules give for a table of sizes and times, which the page's tests hold its
// own to.
#include <cstdio>
#include <string>

#include "faces/common/face_keys.h"
#include "faces/common/shown_frame.h"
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

const char* command_name(FaceCommand command) {
  switch (command) {
    case FaceCommand::slower: return "slower";
    case FaceCommand::faster: return "faster";
    case FaceCommand::screenshot: return "picture";
    case FaceCommand::record: return "record";
    case FaceCommand::pause: return "pause";
    case FaceCommand::drop_script: return "drop-script";
  }
  return "";
}

// The faces' keys (faces/common/face_keys.h), but F5's, which reload the page in browsers.
std::string face_key_list() {
  std::string text = "[";
  for (const FaceKey& key : face_keys) {
    if (key.function_key == 5) continue;
    text += std::string(text.size() > 1 ? ",\n  " : "\n  ") + "{ key: '" +
            (key.function_key == 0 ? std::string("Pause") : "F" + std::to_string(key.function_key)) +
            "', shift: " + ((key.modifiers & held_keys::shift) ? "true" : "false") +
            ", ctrl: " + ((key.modifiers & held_keys::ctrl) ? "true" : "false") +
            ", alt: " + ((key.modifiers & held_keys::alt) ? "true" : "false") +
            ", exactly: " + (key.match == FaceKeyMatch::exactly ? "true" : "false") +
            ", command: '" + command_name(key.command) + "' }";
  }
  return text + "\n]";
}

// Writes text to the file, or says why not: false then.
bool write_file(const std::string& path, const std::string& text) {
  std::FILE* out = std::fopen(path.c_str(), "w");
  if (!out) {
    std::perror(path.c_str());
    return false;
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written;
}

std::string key_tables() {
  char events[256];
  std::snprintf(events, sizeof events,
                "export const eventKind = { key: %d, character: %d, slower: %d, faster: %d, link: %d,\n"
                "  picture: %d, pause: %d, dropScript: %d, copy: %d, handed: %d };\n",
                key_event, character_event, slower_event, faster_event, link_event, picture_event,
                pause_event, drop_script_event, copy_event, handed_event);
  return std::string("// Made at build time by src/faces/web/make_page_tables.cpp from the program's\n"
                     "// key table (src/screen/pc_keys.h) and the page's events\n"
                     "// (src/faces/web/page_events.h). Not to be edited.\n") +
         events + "export const controlCharacters = " + object(control_characters) + ";\n" +
         "export const scanCodes = " + object(keys_without_character) + ";\n" +
         "export const faceKeys = " + face_key_list() + ";\n";
}

std::string frame_numbers() {
  auto constant = [](const char* name, int value) {
    return std::string("export const ") + name + " = " + std::to_string(value) + ";\n";
  };
  return std::string("// Made at build time by src/faces/web/make_page_tables.cpp from the window's\n"
                     "// (src/faces/common/shown_frame.h). Not to be edited.\n") +
         constant("frameWidth", frame_width) + constant("frameHeight", frame_height) +
         constant("blinkRefreshRate", blink_refresh_rate) + constant("blinkFrames", blink_frames) +
         constant("wholeScaleKeeps", whole_scale_keeps) + constant("wholeScaleOf", whole_scale_of);
}

// The sizes around every whole scale's edges, of screens and of windows; every
// millisecond of the blink's first seconds.
std::string frame_cases() {
  const int sides[] = {1, 2, 3, 100, 320, 400, 479, 480, 481, 533, 599, 600, 639, 640, 641,
                       719, 720, 767, 768, 799, 800, 959, 960, 1023, 1024, 1079, 1080, 1279,
                       1280, 1365, 1366, 1439, 1440, 1919, 1920, 1921, 2159, 2160, 2559, 2560,
                       3839, 3840, 5000, 7681};
  std::string text = "{\"frames\": [";
  for (int width : sides) {
    for (int height : sides) {
      const FrameRect frame = frame_rect(width, height);
      text += (text.back() == '[' ? "" : ",") + std::string("[") + std::to_string(width) + "," +
              std::to_string(height) + "," + std::to_string(frame.width) + "," +
              std::to_string(frame.height) + "]";
    }
  }
  text += "],\n\"blinks\": [";
  for (int at = 0; at <= 3000; ++at) {
    text += (at == 0 ? "" : ",") + std::string("[") + std::to_string(at) + "," +
            (blink_visible_at(at) ? "1" : "0") + "," + std::to_string(next_blink_change(at)) + "]";
  }
  return text + "]}\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_page_tables FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  const bool written = write_file(folder + "/pc_keys.js", key_tables()) &&
                       write_file(folder + "/shown_frame.js", frame_numbers()) &&
                       write_file(folder + "/shown_frame_cases.json", frame_cases());
  return written ? 0 : 1;
}
