#include "faces/window/window_events.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <csignal>

#include "faces/common/continue_from.h"
#include "faces/common/face_commands.h"
#include "faces/common/face_loop.h"
#include "faces/window/window_clipboard.h"
#include "faces/window/window_face.h"
#include "faces/window/window_frame.h"
#include "faces/window/window_overlay.h"
#include "faces/window/window_show.h"
#include "faces/window/window_size.h"
#include "files/ending_signals.h"

namespace {

// While the program waits for a key, a signal is noticed within this many milliseconds.
constexpr std::uint64_t wait_slice = 100;
constexpr unsigned max_keys_per_event = SDL_TEXTINPUTEVENT_TEXT_SIZE;

volatile std::sig_atomic_t caught_signal = 0;

void catch_signal(int number) { caught_signal = number; }

void stop_on_signal() {
  if (caught_signal != 0) throw ProgramExit{128 + caught_signal, exit_reason::signal};
}

void copy_to_clipboard(WindowState& face) {
  const PaceClock::time_point now = PaceClock::now();
  const std::string note = copy_screen(face);
  tell_in_title(*face.common, note, now);
  show_long_note(face, note, now);
  show_title(face);
}

void run_command(WindowState& face, WindowCommand command) {
  FaceCommand asked;
  switch (command) {
    case WindowCommand::none: return;
    case WindowCommand::toggle_fullscreen: toggle_fullscreen(face); return;
    case WindowCommand::slower: asked = FaceCommand::slower; break;
    case WindowCommand::faster: asked = FaceCommand::faster; break;
    case WindowCommand::screenshot: asked = FaceCommand::screenshot; break;
    case WindowCommand::record: asked = FaceCommand::record; break;
    case WindowCommand::pause: asked = FaceCommand::pause; break;
    case WindowCommand::drop_script: asked = FaceCommand::drop_script; break;
    case WindowCommand::copy: copy_to_clipboard(face); return;
    default: return;  // show_keys: keys_note_after
  }
  const PaceClock::time_point now = PaceClock::now();
  note_window_command(face, command, run_face_command(*face.common, asked, now), now);
  show_title(face);
}

// A picture, recording or video of vorelint's dropped on the window: the program starts
// again from its keys, as vorelint --keys-from starts; any other file changes nothing.
// The note says which.
// A text dropped (a link of the page with #keys=) the same.
void handle_drop(WindowState& face, SDL_DropEvent& event) {
  if (event.file == nullptr) return;
  const std::string dropped = event.file;
  SDL_free(event.file);
  event.file = nullptr;
  const PaceClock::time_point now = PaceClock::now();
  // Once the program has ended, the closing screen held in the window is the last thing
  // it shows: a key closes it, and vorelint --keys-from starts anew.
  if (face.closing) {
    show_long_note(face, "the program has ended: nothing goes on from a drop (any key closes the window)", now);
    return;
  }
  const Continuation continuation =
      event.type == SDL_DROPFILE ? continuation_from_file(dropped) : continuation_from_link(dropped);
  tell_in_title(*face.common, continuation.note, now);
  show_long_note(face, continuation.note, now);
  show_title(face);
  if (continuation.ready) go_on_from(face.common->loop, continuation);
}

void handle_window_event(WindowState& face, const SDL_WindowEvent& event) {
  if (event.event == SDL_WINDOWEVENT_CLOSE) throw ProgramExit{0, exit_reason::window_closed};
  if (event.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) read_refresh_rate(face);
  face.redraw_needed = true;
}

// On the closing screen held in the window the keys that act on the drawing or tell of
// the window's keys are keys like any other, which close it; a screenshot, a recording
// and the full screen stay the window's.
bool closes_window(WindowCommand command) {
  return command == WindowCommand::slower || command == WindowCommand::faster ||
         command == WindowCommand::pause || command == WindowCommand::show_keys;
}

// Keys typed while the program is paused never reach it.
void handle_event(WindowState& face, SDL_Event& event) {
  if (event.type == SDL_KEYDOWN && face.hint_until != PaceClock::time_point::min()) {
    end_key_hints(face);  // the keys are found: the title names them no longer
    show_title(face);
  }
  DecodedEvent decoded = decode_key_event(face.decoder, event);
  if (face.closing && closes_window(decoded.command)) {
    decoded.command = WindowCommand::none;
    decoded.keys[decoded.count++] = Key{0, 0};
  }
  if (decoded.count > 0 || decoded.command != WindowCommand::none) keys_note_after(face, decoded.command);
  for (int i = 0; i < decoded.count && !face.common->loop.paused; ++i) push_key(decoded.keys[i]);
  run_command(face, decoded.command);
  switch (event.type) {
    case SDL_QUIT: throw ProgramExit{0, exit_reason::window_closed};
    case SDL_WINDOWEVENT: handle_window_event(face, event.window); break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT: handle_drop(face, event.drop); break;
    case SDL_RENDER_TARGETS_RESET: face.upload_needed = true; break;  // its pixels are lost
    case SDL_RENDER_DEVICE_RESET:  // the textures themselves
      forget_note_texture(face);
      make_texture(face);
      break;
  }
}

// The queue alone (each SDL_PollEvent would pump again). While the key queue has no room
// for the most keys one event can give (a text event: a key a byte), the events wait in
// SDL's queue, so that no key is lost.
void take_queued_events(WindowState& face) {
  SDL_Event event;
  while (key_room() >= max_keys_per_event &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    handle_event(face, event);
  }
}

// Until the next change of the blink phase when the screen blinks, else a slice; sooner
// when a frame of a recording, a change of the title or of a note is due.
int wait_timeout(const WindowState& face) {
  const std::uint64_t now = SDL_GetTicks64();
  std::uint64_t until = now + wait_slice;
  if (screen_blinks()) until = std::min(until, next_blink_change(now));
  const auto capture = std::chrono::ceil<std::chrono::milliseconds>(
      std::min(next_capture_time(*face.common), next_note_change(face)) - PaceClock::now());
  const auto wait = static_cast<std::uint64_t>(std::clamp<long long>(capture.count(), 0, wait_slice));
  return static_cast<int>(std::min(until - now, wait));
}

}  // namespace

void catch_ending_signals() {
  for (int number : ending_signals) std::signal(number, catch_signal);
}

void pump_events(WindowState& face, PaceClock::time_point now) {
  face.last_pump = now;
  SDL_PumpEvents();
  take_queued_events(face);
  stop_on_signal();
}

void wait_for_event(WindowState& face) {
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, wait_timeout(face))) {
    handle_event(face, event);
    take_queued_events(face);
  }
}
