/*
 * Keeps the window's messages in the WindowState as text with end times, and turns the one that is
 * due into a small texture copied over the picture. Commands, drops and captures set a note
 * through show_note; attend_to_notes, given the time, ends what has run out and fills an empty
 * place with a standing note. At drawing, draw_notes asks place_notes which text goes where and
 * make_note_texture for its pixels. An end time of time_point::min() marks hints or a leave note
 * that are not running, time_point::max() a note that no clock ends.
 */
#include "faces/window/window_overlay.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "faces/common/face_commands.h"
#include "faces/common/face_keys.h"
#include "faces/window/window_notes.h"
#include "faces/window/window_size.h"

namespace {

constexpr auto hints_last = std::chrono::seconds(10);
constexpr auto note_lasts = std::chrono::seconds(2);
// A drop's note may be long (why a file has no keys): it lasts for reading it.
constexpr auto drop_note_lasts = std::chrono::seconds(6);
constexpr auto full_screen_note_lasts = std::chrono::seconds(6);

constexpr char paused_note[] = "paused (Shift+F11 goes on)";
// Also compared by content in place_notes, so the text put into face.note has to stay exactly this
// one.
constexpr char closing_note[] = "any key closes the window";

constexpr std::uint32_t black = 0xFF000000u;
constexpr std::uint32_t note_ink = 0xFFFFFFFFu;    // bright white
constexpr std::uint32_t note_edge = 0xFFAAAAAAu;   // light grey, over the picture
constexpr std::uint32_t hint_ink = 0xFF555555u;    // dark grey, in the margin

bool hints_in_title(const WindowState& face, PaceClock::time_point now) {
  return now < face.hint_until;
}

// There is room for one note: a new one replaces the old, whatever time that had left.
void show_note(WindowState& face, std::string text, PaceClock::time_point now) {
  face.note = std::move(text);
  face.note_until = now + note_lasts;
  face.redraw_needed = true;
}

// While the keys given at the start are typed, the person's wait.
const std::string& held_keys_note() {
  // Built once and kept, so the pointer that standing_note takes from it stays valid after the
  // return.
  static const std::string note = held_keys_notice(drop_script_keys);
  return note;
}

// A pause, the closing screen held in the window, and the keys held while a script is
// typed are noted for as long as they last: on the full screen nothing else tells of them.
const char* standing_note(const WindowState& face) {
  // The order is the precedence: a paused face that is closing says how to close, not how to go
  // on.
  if (face.closing) return closing_note;
  if (face.common->loop.paused) return paused_note;
  if (!start_keys_typed()) return held_keys_note().c_str();
  return nullptr;
}

// The texture holds the last pixels drawn; made again only when they change.
bool make_note_texture(WindowState& face, const NotePlace& place, std::uint32_t ink,
                       std::uint32_t edge) {
  // The key holds what the pixels depend on, but not the position, so a note that only moves keeps
  // its texture. The line breaks keep the items "a", "b" apart from the single item "ab".
  std::string key = std::to_string(place.zoom) + ' ' + std::to_string(ink) + ' ' +
                    std::to_string(edge);
  for (const std::string& line : place.lines) key += '\n' + line;
  if (face.note_texture && key == face.note_texture_key) return true;
  // Emptied before the new texture is made: if that fails, no old key is left to match and the
  // next drawing tries again.
  forget_note_texture(face);
  const std::vector<std::uint32_t> pixels = note_pixels(place, ink, edge);
  face.note_texture = SDL_CreateTexture(face.renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STATIC, place.width(), place.height());
  if (!face.note_texture) return false;
  SDL_SetTextureScaleMode(face.note_texture, SDL_ScaleModeNearest);
  // The pitch is in bytes, four to a pixel: a note 100 pixels wide has rows of 400.
  SDL_UpdateTexture(face.note_texture, nullptr, pixels.data(), place.width() * 4);
  face.note_texture_key = std::move(key);
  return true;
}

}  // namespace

void start_key_hints(WindowState& face, PaceClock::time_point now) {
  face.hint_until = now + hints_last;
}

void end_key_hints(WindowState& face) { face.hint_until = PaceClock::time_point::min(); }

void note_full_screen(WindowState& face, PaceClock::time_point now) {
  face.leave_note_until = now + full_screen_note_lasts;
  face.redraw_needed = true;
}

std::string leave_note() {
  return "full screen: " + keys_of(WindowCommand::toggle_fullscreen) + " leaves it, " +
         keys_of(WindowCommand::show_keys) + " shows the keys";
}

void keys_note_after(WindowState& face, WindowCommand command) {
  // The other keys of the window leave it, so that they can be tried while it is read.
  if (command != WindowCommand::none && command != WindowCommand::show_keys) return;
  // Only the keys' own command can turn the note on, and only when it is off; the same command
  // again, or a key of the program, gives false and hides it.
  const bool shown = command == WindowCommand::show_keys && !face.keys_shown;
  if (shown == face.keys_shown) return;
  face.keys_shown = shown;
  face.redraw_needed = true;
}

void note_closing(WindowState& face) {
  // Set before attend_to_notes, which asks standing_note for the text. The old note has to be
  // cleared too, since a standing note only goes into an empty place, and keys_shown would cover
  // it in place_notes.
  face.closing = true;
  face.keys_shown = false;
  face.leave_note_until = PaceClock::time_point::min();
  face.note.clear();
  end_key_hints(face);
  attend_to_notes(face, FaceChange{}, PaceClock::now());
}

void note_window_command(WindowState& face, WindowCommand command, const FaceChange& change,
                         PaceClock::time_point now) {
  const FaceLoop& loop = face.common->loop;
  switch (command) {
    case WindowCommand::slower:
    case WindowCommand::faster: show_note(face, speed_note(loop.speed.cap, speed_title(loop.speed)), now); break;
    // The standing pause note has no end time, so going on has to overwrite it; "going on" then
    // runs out by itself. A new pause gets a timed note first, which attend_to_notes replaces with
    // the standing one.
    case WindowCommand::pause: show_note(face, loop.paused ? paused_note : "going on", now); break;
    case WindowCommand::record:
      if (recording(face.common->captures.recorder)) show_note(face, "recording (Shift+F9 stops)", now);
      break;
    // Comes last, so what the command reports of itself wins over the note chosen above.
    default: break;
  }
  // A screenshot saved, a recording being saved or refused.
  if (!change.note.empty()) show_note(face, change.note, now);
}

void show_long_note(WindowState& face, const std::string& note, PaceClock::time_point now) {
  show_note(face, note, now);
  // Replaces the shorter time that show_note has just set.
  face.note_until = now + drop_note_lasts;
}

bool attend_to_notes(WindowState& face, const FaceChange& captures, PaceClock::time_point now) {
  // The steps build on each other: a new note first, then the endings, then the standing note, so
  // that a place emptied here is filled in the same call. A speed note shown during a pause thus
  // gives way to the pause note without a gap.
  if (!captures.note.empty()) show_note(face, captures.note, now);
  if (!face.note.empty() && now >= face.note_until) {
    face.note.clear();
    face.redraw_needed = true;
  }
  // This note stands without an end time, so the end of the typing has to clear it.
  if (face.note == held_keys_note() && start_keys_typed()) {  // the script is typed
    face.note.clear();
    face.redraw_needed = true;
  }
  if (face.note.empty() && standing_note(face)) {
    face.note = standing_note(face);
    face.note_until = PaceClock::time_point::max();
    face.redraw_needed = true;
  }
  // Without the test for min() a leave note that is not running would count as ended at each call
  // and ask for a redraw every time.
  if (face.leave_note_until != PaceClock::time_point::min() && now >= face.leave_note_until) {
    face.leave_note_until = PaceClock::time_point::min();
    face.redraw_needed = true;
  }
  // True once for each run of the hints, as end_key_hints sets the mark that makes the next call
  // false.
  const bool hints_ended = face.hint_until != PaceClock::time_point::min() && !hints_in_title(face, now);
  if (hints_ended) end_key_hints(face);
  return hints_ended;
}

PaceClock::time_point next_note_change(const WindowState& face) {
  // Stays at max() when nothing is timed, or when only a standing note is up. With a note ending
  // in 2 seconds and hints in 10, the result is the note's end.
  PaceClock::time_point next = PaceClock::time_point::max();
  if (!face.note.empty()) next = face.note_until;
  if (face.hint_until != PaceClock::time_point::min()) next = std::min(next, face.hint_until);
  if (face.leave_note_until != PaceClock::time_point::min()) next = std::min(next, face.leave_note_until);
  return next;
}

std::string window_title(const WindowState& face) {
  if (face.closing) return std::string("VORELINT - ") + closing_note;
  std::string title = face_title(*face.common);
  if (hints_in_title(face, PaceClock::now())) title += " - " + keys_key_hint();
  return title;
}

NotePlace place_notes(const WindowState& face, int width, int height, const FrameRect& frame,
                      PaceClock::time_point now, bool on_full_screen) {
  // The keys' note comes before any other, even a standing one, which shows again once the keys
  // are hidden.
  if (face.keys_shown) return place_over_picture(keys_note_lines(), frame, face.desktop_scale);
  // In a window the title says that a key closes it; only the full screen has no title.
  const bool over_picture = on_full_screen || face.note != closing_note;
  if (!face.note.empty()) {
    return place_note({face.note}, width, height, frame, face.desktop_scale, over_picture);
  }
  // Tried without leave to cover the picture, so its shown flag tells whether the margin has room;
  // the two fallbacks below depend on that.
  NotePlace keys = place_note(window_key_hints(), width, height, frame, face.desktop_scale, false);
  if (!keys.shown && now < face.leave_note_until) {
    return place_note({leave_note()}, width, height, frame, face.desktop_scale, true);
  }
  if (!keys.shown) keys = place_note({keys_key_hint()}, width, height, frame, face.desktop_scale, false);
  keys.dim = true;
  return keys;
}

void draw_notes(WindowState& face, int width, int height, const FrameRect& frame) {
  const NotePlace place = place_notes(face, width, height, frame, PaceClock::now(), full_screen(face));
  if (!place.shown) return;
  // The box and the picture overlap only if they do on both axes. Edges that merely touch do not
  // count: a box at y 480 below a picture from 0 to 480 is in the margin and gets a black border,
  // which vanishes on the black ground.
  const bool over_picture = place.y < frame.y + frame.height && place.y + place.height() > frame.y &&
                            place.x < frame.x + frame.width && place.x + place.width() > frame.x;
  const std::uint32_t ink = place.dim ? hint_ink : note_ink;
  if (!make_note_texture(face, place, ink, over_picture ? note_edge : black)) return;
  const SDL_Rect box{place.x, place.y, place.width(), place.height()};
  SDL_RenderCopy(face.renderer, face.note_texture, nullptr, &box);
}

void forget_note_texture(WindowState& face) {
  if (face.note_texture) SDL_DestroyTexture(face.note_texture);
  face.note_texture = nullptr;
  face.note_texture_key.clear();
}
