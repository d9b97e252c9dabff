#pragma once
// The window's own notes, on its picture and in its title: the window's keys for the
// first seconds in the title, and beside the picture wherever the window has a margin;
// what a key of the window did, for a moment, over the window, and a pause for as long as
// it lasts. Drawn in the renderer only, never into the screen.
#include "faces/window/window_state.h"
#include "faces/window/window_frame.h"

// The title names the window's keys from now for a few seconds, or until a key is pressed.
void start_key_hints(WindowState& face, PaceClock::time_point now);
void end_key_hints(WindowState& face);
// After a command of the window's own (the speed keys, Pause, a screenshot, a recording)
// and what it changed: its note.
void note_window_command(WindowState& face, WindowCommand command, const FaceChange& change,
                         PaceClock::time_point now);
// At every look at the clock: a new note of the captures (a recording saved, lost), and
// the end of a note or of the title's hints. True when the title is to change.
bool attend_to_notes(WindowState& face, const FaceChange& captures, PaceClock::time_point now);
// When attend_to_notes next has something to do.
PaceClock::time_point next_note_change(const WindowState& face);
// The title: the face's, with the window's keys while they are named there.
std::string window_title(const WindowState& face);
// Draws the note, or the window's keys in a margin, over the output of width x height
// pixels with the picture at `frame`.
void draw_notes(WindowState& face, int width, int height, const FrameRect& frame);
// The texture of the notes, made again when next drawn (the renderer lost it).
void forget_note_texture(WindowState& face);
