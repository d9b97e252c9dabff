/*
 * Keeps the mode, text colour, cursor and contents of the one in-memory screen. Each setter rounds
 * its float and stores it only once it is in range; otherwise illegal_function_call, which never
 * returns, prints its message on the still valid screen. Mode changes, resets and clearing all end
 * in blank_screen.
 */
#include "screen/screen.h"

#include <algorithm>

#include "screen/drawing_observer.h"
#include "screen/program_exit.h"
#include "screen/rounding.h"
#include "screen/services.h"

Screen screen;
const Screen& screen_view = screen;
const DrawingObserver* drawing_observer = nullptr;

int text_rows() {
  return screen.mode == ScreenMode::graphics ? graphics_text_rows : text_mode_rows;
}

static void blank_screen() {
  screen.pixels.fill(0);
  screen.cells.fill(TextCell{' ', 7});
  screen.cursor_row = 1;
  screen.cursor_column = 1;
  ++screen.writes;
  if (drawing_observer) drawing_observer->cleared();
}

void reset_screen() {
  screen.mode = ScreenMode::text;
  screen.text_color = 7;
  screen.viewport = Viewport{};
  blank_screen();
}

void set_screen_mode(float mode) {
  if (!may_round_into(mode, 0, 12)) illegal_function_call("set_screen_mode");
  int number = round_half_even(mode);
  if (number != 0 && number != 12) illegal_function_call("set_screen_mode");
  screen.mode = static_cast<ScreenMode>(number);
  screen.text_color = number == 12 ? 15 : 7;
  screen.viewport = Viewport{};
  blank_screen();
}

// Wipes pixels and cells alike, beyond the viewport too; mode, text colour and viewport stay.
void clear_screen() { blank_screen(); }

void set_text_color(float color) {
  int highest = screen.mode == ScreenMode::graphics ? 15 : 31;
  if (!may_round_into(color, 0, highest)) illegal_function_call("set_text_color");
  int number = round_half_even(color);
  if (number < 0 || number > highest) illegal_function_call("set_text_color");
  screen.text_color = number;
}

static int checked_position(float value, int highest, const char* place) {
  if (!may_round_into(value, 1, highest)) illegal_function_call(place);
  // The rounded number needs its own check: 0.5 passes the test above but rounds to 0, which is
  // refused.
  int number = round_half_even(value);
  if (number < 1 || number > highest) illegal_function_call(place);
  return number;
}

void locate(float row) { screen.cursor_row = checked_position(row, text_rows(), "locate"); }

void locate(float row, float column) {
  // Both values are checked before either is stored, so a bad column leaves the cursor's row
  // unmoved.
  int new_row = checked_position(row, text_rows(), "locate");
  int new_column = checked_position(column, text_columns, "locate");
  screen.cursor_row = new_row;
  screen.cursor_column = new_column;
}
