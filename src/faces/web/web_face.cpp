// The web page's face: the face's hooks in the faces' loop over the worker's channel
// to the page, whose JavaScript side is web_port.js.
#include "faces/web/web_face.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "faces/common/continue_from.h"
#include "faces/common/face_loop.h"
#include "faces/common/speed_cap.h"
#include "faces/web/page_events.h"
#include "faces/web/spoken_panel.h"
#include "files/png_file.h"
#include "screen/cp437.h"
#include "screen/face.h"
#include "screen/picture.h"
#include "screen/quoted.h"

extern "C" {
// The next event from the page, or -1 when none waits.
int web_take_event();
// Returns once an event waits, or after the milliseconds (never by time when negative);
// the page's messages come in meanwhile.
void web_wait(double milliseconds);
// Lets the page's messages in.
void web_yield();
// Posts the screen: width x height colour numbers; for the text screen also its picture
// with the blinking characters hidden, else nullptr; whether the program waits for a key.
void web_show(const std::uint8_t* pixels, int width, int height, const std::uint8_t* hidden,
              bool waiting);
// Tells the page that the program waits for a key, the screen as last posted.
void web_waiting();
// Posts what the page's live region says of the screen.
void web_spoken(const char* text);
// Posts the 16 colours, 3 bytes each.
void web_palette(const Rgb* colors);
void web_title(const char* title);
// Tells the page whether the keys of its address are being typed, the person's held.
void web_typing(bool typing);
void web_ended(int status);
// The size in UTF-8 bytes of the keys of the page's address, or -1 where it has none;
// the keys themselves, with their NUL, into room bytes at out.
int web_address_keys_size();
void web_address_keys(char* out, int room);
void web_keys_refused(const char* message);
// Answers the page: the keys of the screen as it stands (nullptr past the key log's
// bound); the PNG file of the screen, nullptr where it could not be made, and whether it
// holds the keys. The page keeps both of the last screen, after the end, from web_kept.
void web_link(const char* keys);
void web_picture(const std::uint8_t* png, int size, bool with_keys);
void web_kept(const char* keys, const std::uint8_t* png, int size);
// Copy picture: the PNG file of the screen (nullptr where it could not be made) and its
// keys, for the clipboard.
void web_copied(const std::uint8_t* png, int size, const char* keys);
// What the screen shows, in words, for the canvas's description.
void web_description(const char* text);
// The first of the files or links handed to the page (a handed_event each, in order):
// its name; its size in bytes (-1 where there is none), the bytes themselves into out;
// whether they are a link's key script rather than a file; done with it. Then a line in
// the bar: what came of it.
int web_handed_name_size();
void web_handed_name(char* out, int room);
int web_handed_size();
void web_handed_bytes(std::uint8_t* out);
bool web_handed_script();
void web_handed_done();
void web_note(const char* text);
}

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// While drawing the page gets the screen at most this often: its display's rate.
constexpr Milliseconds show_interval(1000.0 / 60);
// The drawing gives the worker's event loop a turn this often, so that a key waits at
// most that long.
constexpr Milliseconds yield_interval(20);
// Under a cap, sleeps shorter than this are not taken (see FaceHooks).
constexpr auto shortest_sleep = std::chrono::microseconds(200);
// While drawing, the canvas's description follows the drawing this often.
constexpr auto describe_interval = std::chrono::seconds(1);
// The largest file the page takes to go on from: more than any picture of vorelint's.
constexpr int largest_handed_file = 64 << 20;

constexpr int text_height = text_mode_rows * cell_height;

struct PageFace {
  std::array<std::uint8_t, graphics_width * text_height> text_visible;
  std::array<std::uint8_t, graphics_width * text_height> text_hidden;
  PaceClock::time_point last_show;
  PaceClock::time_point last_yield;
  std::uint64_t shown_writes = 0;  // the screen's count of writes when it was last shown
  bool shown_once = false;
  std::string spoken;  // what the live region says now
  std::string described;  // what the canvas's description says now
  PaceClock::time_point last_description;
  bool told_typing = false;  // what the page was last told of the address's keys
  // Where the program stood when the live region last spoke, so that it can say what
  // became of a drawing: its start and its parameters, going on after the prompt,
  // stopped there, or finished.
  enum class Stage { panel, drawing, prompt } stage = Stage::panel;
  FaceLoop loop;
};

PageFace page;

void show_screen(bool waiting) {
  if (screen_view.mode == ScreenMode::graphics) {
    web_show(screen_view.pixels.data(), graphics_width, graphics_height, nullptr, waiting);
  } else {
    draw_text_screen(page.text_visible.data(), true);
    draw_text_screen(page.text_hidden.data(), false);
    web_show(page.text_visible.data(), graphics_width, text_height, page.text_hidden.data(), waiting);
  }
  page.shown_writes = screen_view.writes;
  page.shown_once = true;
  page.last_show = PaceClock::now();
}

bool screen_changed() { return !page.shown_once || screen_view.writes != page.shown_writes; }

void say(std::string spoken) {
  if (spoken.empty() || spoken == page.spoken) return;
  page.spoken = std::move(spoken);
  web_spoken(page.spoken.c_str());
}

// The canvas's description, where it changed: at every wait, and while drawing once a
// second.
void describe(PaceClock::time_point now, bool waiting) {
  if (!waiting && now - page.last_description < describe_interval) return;
  page.last_description = now;
  std::string described = screen_description();
  if (described == page.described) return;
  page.described = std::move(described);
  web_description(page.described.c_str());
}

// At a wait for a key: the selected item, its value or the prompt, once each time it
// changes, after what became of the drawing before.
void speak() {
  std::string spoken = spoken_panel();
  if (spoken.empty()) return;
  const bool prompt = prompt_shown();
  if (!prompt && page.stage == PageFace::Stage::prompt) spoken = "The drawing is stopped. " + spoken;
  if (!prompt && page.stage == PageFace::Stage::drawing) spoken = "The drawing is finished. " + spoken;
  page.stage = prompt ? PageFace::Stage::prompt : PageFace::Stage::panel;
  say(std::move(spoken));
}

// At a look while the program draws: that a drawing starts, with its parameters, or goes
// on after the prompt.
void speak_of_drawing() {
  if (page.stage == PageFace::Stage::drawing) return;
  say(page.stage == PageFace::Stage::prompt ? "The drawing goes on."
                                            : "The drawing starts: " + spoken_parameters() + ".");
  page.stage = PageFace::Stage::drawing;
}

// The title: the speed, and the pause while there is one.
void show_title() {
  web_title((speed_title(page.loop.speed) + (page.loop.paused ? " - paused" : "")).c_str());
}

void change_speed(EventKind kind) {
  step_speed(page.loop, kind == faster_event, PaceClock::now());
  show_title();
}

// The screen as it stands, as the picture tool writes it for its keys; false where the
// encoding failed.
bool screen_png(const PictureKeys& keys, std::string& png) {
  return encode_png_file(screen_picture(), keys, png, screen_description());
}

const char* text_or_null(const PictureKeys& text) { return text ? text->c_str() : nullptr; }
const std::uint8_t* bytes_of(const std::string& bytes) {
  return reinterpret_cast<const std::uint8_t*>(bytes.data());
}

void send_link() { web_link(text_or_null(screen_key_script())); }

void send_picture() {
  const PictureKeys keys = screen_key_script();
  std::string png;
  if (!screen_png(keys, png)) {
    web_picture(nullptr, 0, false);
    return;
  }
  web_picture(bytes_of(png), static_cast<int>(png.size()), keys.has_value());
}

void send_copy() {
  const PictureKeys keys = screen_key_script();
  std::string png;
  if (!screen_png(keys, png)) png.clear();
  web_copied(png.empty() ? nullptr : bytes_of(png), static_cast<int>(png.size()), text_or_null(keys));
}

// A picture, recording or link the page was handed: the program starts again from its
// keys, or the bar says why not.
void take_handed() {
  const int size = web_handed_size();
  if (size < 0) return;
  std::string name(static_cast<std::size_t>(std::max(web_handed_name_size(), 0)), '\0');
  web_handed_name(name.data(), static_cast<int>(name.size()) + 1);
  Continuation continuation;
  if (size > largest_handed_file) {
    continuation.note = quoted(name, quoted_path_most) + " is larger than any picture of vorelint's (" +
                        std::to_string(largest_handed_file >> 20) + " MiB); nothing changed";
  } else {
    std::string bytes(static_cast<std::size_t>(size), '\0');
    web_handed_bytes(reinterpret_cast<std::uint8_t*>(bytes.data()));
    continuation = web_handed_script() ? continuation_from_script(bytes, name)
                                       : continuation_from_bytes(bytes, name);
  }
  web_handed_done();
  web_note(continuation.note.c_str());
  if (continuation.ready) go_on_from(page.loop, continuation);
}

void handle_event(int event) {
  const auto kind = static_cast<EventKind>(event >> 24);
  const int value = event & 0xFFFFFF;
  switch (kind) {
    case key_event:
      if (page.loop.paused) break;  // typed in a pause: dropped, as in the window
      push_key(Key{static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
      break;
    case character_event: {
      if (page.loop.paused) break;
      // A character without a code page 437 byte is a key without a character, as in
      // the window.
      const int byte = unicode_to_cp437(static_cast<char32_t>(value));
      push_key(Key{static_cast<std::uint8_t>(byte < 0 ? 0 : byte), 0});
      break;
    }
    case slower_event:
    case faster_event: change_speed(kind); break;
    case pause_event:
      toggle_pause(page.loop, PaceClock::now());
      show_title();
      break;
    case link_event: send_link(); break;
    case picture_event: send_picture(); break;
    case copy_event: send_copy(); break;
    case handed_event: take_handed(); break;
    case drop_script_event: drop_start_keys(); break;
  }
}

// Takes the events that wait, as long as the key queue has room: the rest wait in the
// channel, so that no key is lost. A wait lets the page's messages in; else the drawing
// gives them a turn so often.
void pump(PaceClock::time_point now, bool woken) {
  if (woken) {
    page.last_yield = now;
  } else if (now - page.last_yield >= yield_interval) {
    web_yield();
    page.last_yield = now;
  }
  while (key_room() > 0) {
    const int event = web_take_event();
    if (event < 0) return;
    handle_event(event);
  }
}

// The page's bar says while the keys of the address are typed, with a button that drops
// the rest.
void tell_of_typing() {
  const bool typing = !start_keys_typed();
  if (typing == page.told_typing) return;
  page.told_typing = typing;
  web_typing(typing);
}

// What the program drew, where it changed: at every wait for a key and, while it draws,
// at the display's rate. An idle page gets nothing new to draw.
void show(PaceClock::time_point now, bool waiting) {
  tell_of_typing();
  if (waiting) {
    if (screen_changed()) show_screen(true);
    else web_waiting();
    speak();
    describe(now, true);
  } else {
    speak_of_drawing();
    if (screen_changed() && now - page.last_show >= show_interval) {
      show_screen(false);
      describe(now, false);
    }
  }
}

// An event ends either early.
void sleep(PaceClock::time_point until) {
  web_wait(std::max(0.0, Milliseconds(until - PaceClock::now()).count()));
}
void wait() { web_wait(-1); }

// The last screen stays on the page: the closing screen of QUIT as on a PC's screen, or
// the message of an error stop.
int finish(const ProgramExit& exit) {
  tell_of_typing();
  show_screen(false);
  const PictureKeys keys = screen_key_script();
  std::string png;
  if (!screen_png(keys, png)) png.clear();
  web_kept(text_or_null(keys), png.empty() ? nullptr : bytes_of(png), static_cast<int>(png.size()));
  describe(PaceClock::now(), true);
  web_ended(exit.status);
  return exit.status;
}

constexpr FaceHooks hooks{pump, show, sleep, wait, shortest_sleep, finish};

}  // namespace

std::optional<std::string> address_keys() {
  const int size = web_address_keys_size();
  if (size < 0) return std::nullopt;
  if (static_cast<std::size_t>(size) > longest_address_keys) {
    refuse_address_keys("the keys in the address are longer than " +
                        std::to_string(longest_address_keys) + " bytes, more than any picture holds");
    return std::nullopt;
  }
  std::string keys(static_cast<std::size_t>(size), '\0');
  web_address_keys(keys.data(), size + 1);
  return keys;
}

void refuse_address_keys(const std::string& message) { web_keys_refused(message.c_str()); }

void open_web_page() {
  web_palette(palette.data());
  show_title();
  start_face_loop(page.loop, hooks);
}
