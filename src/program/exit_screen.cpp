/*
 * Prints the closing lines in screen mode 0, then ends the program without returning.
 */
#include "program/console.h"
#include "screen/services.h"

static void show_line(float color, float row, float column, const char* text) {
  set_text_color(color);
  locate(row, column);
  print_text_line(text);
}

void show_exit_screen(ProgramState&) {
  set_screen_mode(0);
  show_line(10, 3, 26, first_credit_line);
  show_line(11, 4, 26, company_line);
  show_line(14, 5, 26, second_credit_line);
  show_line(13, 6, 26, third_credit_line);
  show_line(25, 9, 24, thanks_line);  // 25: light blue, blinking
  // Leaves colour 7 in force and the cursor below the credits for whatever follows.
  locate(11, 1);
  set_text_color(7);
  print_text_line(" ");
  end_program();
}
