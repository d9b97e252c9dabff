#pragma once
// The parameter console: start-up, the panel with its menu loop, the editors and the exit.
#include "program/program_state.h"
#include "screen/face.h"

// The whole program, from start-up until it ends (by a ProgramExit).
[[noreturn]] void run_program(ProgramState& state);
// The screen, the random source and the figure's tally as a new process finds them.
void start_as_new();
// The program run until it ends, on the face in use, and from start-up again each time
// the face ends a run to start again from new keys (start_again, face.h), every run with
// a state of its own as a new process would have it; gives the last run's end.
ProgramExit run_until_end();

Transfer start_up(ProgramState& state);
Transfer show_panel(ProgramState& state);
Transfer menu_loop(ProgramState& state);
void draw_arrows(ProgramState& state);
// The figure's viewport defined afresh: filled with the internal colour, framed in the
// border colour (which erases any figure in it).
void set_figure_viewport(const ProgramState& state);

// The values the panel shows for the step and the revolution: truncated, never rounded.
float shown_angle_step(const ProgramState& state);
float shown_angle_revolution(const ProgramState& state);

void edit_border_color(ProgramState& state);
void edit_internal_color(ProgramState& state);
void edit_angle_step(ProgramState& state);
void edit_focus_distance(ProgramState& state);
void edit_angle_revolution(ProgramState& state);
void edit_curve_colors(ProgramState& state);
void edit_endless_cycle(ProgramState& state);
void request_go(ProgramState& state);
[[noreturn]] void show_exit_screen(ProgramState& state);

// The texts of the title, notice and closing screens, in code page 437.
extern const char* const title_text;
extern const char* const notice_text;
extern const char* const first_credit_line;
extern const char* const company_line;
extern const char* const second_credit_line;
extern const char* const third_credit_line;
extern const char* const thanks_line;
