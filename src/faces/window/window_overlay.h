#pragma once
// The window's own notes, on its picture and in its title: the key that shows the
// window's keys (F1) for the first seconds in the title, the keys beside the picture
// wherever the window has a margin, all of them with what they do over the picture on F1;
// what a key of the window did, for a moment, over the window, and a pause or the
// closing screen for as long as it lasts. Drawn in the renderer only, never into the
// screen.
#include "faces/window/window_state.h"
#include "faces/window/window_frame.h"
#include "faces/window/window_notes.h"

// The title names the window's keys from now for a few seconds, or until a key is pressed.
void start_key_hints(WindowState& face, PaceClock::time_point now);
void end_key_hints(WindowState& face);
// After a command of the window's own (the speed keys, Pause, a screenshot, a recording)
// and what it changed: its note.
void note_window_command(WindowState& face, WindowCommand command, const FaceChange& change,
                         PaceClock::time_point now);
// A note to be read at length: what came of a picture or a link dropped, of a copy.
void show_long_note(WindowState& face, const std::string& note, PaceClock::time_point now);
// Entering the full screen: how to leave it, for a few seconds, where the margin does
// not name the keys.
void note_full_screen(WindowState& face, PaceClock::time_point now);
// A key of the program pressed (`command` none) or a command of the window: the keys'
// note shown by F1, hidden by it or by a key of the program.
void keys_note_after(WindowState& face, WindowCommand command);
// The closing screen held in the window: the title, the margin or a note over the
// picture say that any key closes it.
void note_closing(WindowState& face);
// At every look at the clock: a new note of the captures (a recording saved, lost), and
// the end of a note or of the title's hints. True when the title is to change.
bool attend_to_notes(WindowState& face, const FaceChange& captures, PaceClock::time_point now);
// When attend_to_notes next has something to do.
PaceClock::time_point next_note_change(const WindowState& face);
// The title: the face's, with the window's keys while they are named there.
std::string window_title(const WindowState& face);
// What goes over the output of width x height pixels with the picture at `frame`: the
// keys' note where F1 asked for it; else a note where there is one (that a key closes
// the window over the picture only on the full screen, which has no title); else the
// window's keys in the margin, or where they do not fit there how to leave the full
// screen (for a few seconds after entering it) or the key that shows them.
NotePlace place_notes(const WindowState& face, int width, int height, const FrameRect& frame,
                      PaceClock::time_point now, bool on_full_screen);
// Draws them (place_notes), from now.
void draw_notes(WindowState& face, int width, int height, const FrameRect& frame);
// The texture of the notes, made again when next drawn (the renderer lost it).
void forget_note_texture(WindowState& face);
