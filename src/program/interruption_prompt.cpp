/*
 * Asks on the prompt's row whether to go on drawing: N or n stops, every other key continues, and
 * blanks then cover the question.
 */
#include "screen/services.h"
#include "program/figure_tally.h"
#include "program/layout.h"
#include "program/renderer.h"

PromptAnswer interruption_prompt(ProgramState& state) {
  locate(prompt_row, 1);
  set_text_color(4);
  print_text_line("CONTINUA (S/N)");
  tally_prompt();
  state.last_key = read_key();
  bool stop = state.last_key == ShortText("N") || state.last_key == ShortText("n");
  tally_answer(stop);
  locate(prompt_row, 1);
  print_text_line("              ");
  return stop ? PromptAnswer::stop : PromptAnswer::go_on;
}
