// The web page's backend: the port's four functions over the worker's channel to the
// page, whose JavaScript side is web_port.js.
#include "backends/web/web_backend.h"

#include <array>
#include <chrono>
#include <cstdint>

#include "backends/common/speed_cap.h"
#include "screen/cp437.h"
#include "screen/face.h"
#include "screen/picture.h"

extern "C" {
// The next event from the page, or -1 when none waits.
int web_take_event();
// Returns once an event waits, or after the milliseconds (never by time when negative).
void web_wait(double milliseconds);
// Lets the page's messages in, where the events come as messages (the ASYNCIFY build);
// nothing where they come through shared memory.
void web_yield();
// Posts the screen: width x height colour numbers; for the text screen also its picture
// with the blinking characters hidden, else nullptr; whether the program waits for a key.
void web_show(const std::uint8_t* pixels, int width, int height, const std::uint8_t* hidden,
              bool waiting);
// Posts the 16 colours, 3 bytes each.
void web_palette(const Rgb* colors);
void web_title(const char* title);
void web_ended(int status);
}

namespace {

// An event is its kind in the top byte and its value below, as web/page.js makes it.
enum EventKind : int {
  key_event = 0,        // a key without a character: code | scan code << 8
  character_event = 1,  // a typed character: its Unicode code point
  slower_event = 2,     // the speed cap one step down
  faster_event = 3,     // and up
};

using Milliseconds = std::chrono::duration<double, std::milli>;

// While drawing the page gets the screen at most this often: its display's rate.
constexpr Milliseconds show_interval(1000.0 / 60);
// Where events come as messages, the drawing gives the worker's event loop a turn this
// often, so that a key waits at most that long.
constexpr Milliseconds yield_interval(20);
// Under a cap, sleeps shorter than this are not taken (as in the window).
constexpr Milliseconds shortest_sleep(0.2);

constexpr int text_height = text_mode_rows * cell_height;
std::array<std::uint8_t, graphics_width * text_height> text_visible;
std::array<std::uint8_t, graphics_width * text_height> text_hidden;

PaceClock::time_point last_show;
std::uint64_t shown_writes = 0;  // the screen's count of writes when it was last shown
PaceClock::time_point last_yield;

void show_screen(bool waiting) {
  if (screen_view.mode == ScreenMode::graphics) {
    web_show(screen_view.pixels.data(), graphics_width, graphics_height, nullptr, waiting);
  } else {
    draw_text_screen(text_visible.data(), true);
    draw_text_screen(text_hidden.data(), false);
    web_show(text_visible.data(), graphics_width, text_height, text_hidden.data(), waiting);
  }
  shown_writes = screen_view.writes;
  last_show = PaceClock::now();
}

void change_speed(EventKind kind) {
  if (kind == slower_event) slow_down();
  else speed_up();
  restart_pace(PaceClock::now());
  web_title(speed_title().c_str());
}

void handle_event(int event) {
  const auto kind = static_cast<EventKind>(event >> 24);
  const int value = event & 0xFFFFFF;
  switch (kind) {
    case key_event:
      push_key(Key{static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)});
      break;
    case character_event: {
      // A character without a code page 437 byte is a key without a character, as in
      // the window.
      const int byte = unicode_to_cp437(static_cast<char32_t>(value));
      push_key(Key{static_cast<std::uint8_t>(byte < 0 ? 0 : byte), 0});
      break;
    }
    case slower_event:
    case faster_event: change_speed(kind); break;
  }
}

// Takes the events that wait, as long as the key queue has room: the rest wait in the
// channel, so that no key is lost.
void take_events() {
  while (key_room() > 0) {
    const int event = web_take_event();
    if (event < 0) return;
    handle_event(event);
  }
}

void look_at_clock(int points) {
  PaceClock::time_point now = PaceClock::now();
  const PaceClock::time_point due = points_due(points, now);
  if (due - now >= shortest_sleep) {
    web_wait(Milliseconds(due - now).count());  // an event ends it early
    now = PaceClock::now();
  }
  if (now - last_yield >= yield_interval) {
    web_yield();
    last_yield = now;
  }
  take_events();
  if (screen_view.writes != shown_writes && now - last_show >= show_interval) show_screen(false);
}

int web_wait_for_key() {
  show_screen(true);  // what the program drew, before it waits
  take_events();
  while (!key_waiting()) {
    web_wait(-1);
    take_events();
  }
  last_yield = PaceClock::now();
  restart_pace(last_yield);
  return polls_per_look();
}

int web_poll(int polls) {
  look_at_clock(polls);
  return polls_per_look();
}

// The last screen stays on the page: the closing screen of QUIT as on a PC's screen, or
// the message of an error stop.
int web_finish(const ProgramExit& exit) {
  show_screen(false);
  web_ended(exit.status);
  return exit.status;
}

}  // namespace

void open_web_page() {
  web_palette(palette.data());
  web_title(speed_title().c_str());
  set_port(Port{web_wait_for_key, web_poll, true, web_finish});
}
