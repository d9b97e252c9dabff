#pragma once
// What the terminal says it can do, asked at start-up: its primary device attributes
// (sixel graphics among them), whether it shows kitty images, the largest sixel picture
// it takes (XTSMGRAPHICS), and its window and cell sizes in pixels. Each round of
// questions ends with the device attributes, which every terminal answers: their
// answer ends the wait, and a terminal that says nothing gets a short timeout and the
// safe answers (no pixels, sizes unknown).
#include <string>

// The most a terminal is believed to say of itself: an answer beyond (a forged or broken
// one) is taken as not said, and a size beyond as this much.
constexpr int most_cell_pixels = 512;      // across or down one cell
constexpr int most_window_pixels = 65535;  // what the kernel's window size can hold
constexpr int most_columns = 2000, most_rows = 1000;

// Whether a cell of this many pixels can be believed.
inline bool plausible_cell(int width, int height) {
  return width >= 1 && width <= most_cell_pixels && height >= 1 && height <= most_cell_pixels;
}

struct TerminalAnswers {
  bool answered = false;  // the device attributes came back
  bool sixels = false;    // ... and list sixel graphics (4)
  bool kitty = false;     // the kitty graphics query was answered OK
  bool status_reports = false;  // a status request (CSI 5 n) was answered
  int sixel_width = 0, sixel_height = 0;    // the largest sixel picture; 0: not said
  int sixel_registers = 0;                  // the colour registers of a sixel image; 0: not said
  std::string version;                      // the terminal's name and version (XTVERSION), if said
  int window_width = 0, window_height = 0;  // the text area's pixels; 0: not said
  int cell_width = 0, cell_height = 0;      // one cell's pixels; 0: not said (or not believed)
};

// The first round: kitty's graphics query, the window's and a cell's pixels, a status
// request (whose answers pace the frames later), then the device attributes.
std::string first_queries();
// The second, for a terminal with sixels: the largest sixel picture, the number of
// colour registers and its name and version, then the device attributes (only then,
// since other terminals may complain of the questions).
std::string sixel_queries();

// Takes the answers out of what the terminal sent: `bytes` keeps an answer still
// incomplete at its end, `typed` gets everything else (keys typed meanwhile, in their
// order). True once the device attributes have come: the round is over, and all bytes
// after them are typed ones.
bool take_answers(std::string& bytes, TerminalAnswers& answers, std::string& typed);

// Writes the queries to the terminal and reads until the round is over or timeout_ms
// has passed; keys typed meanwhile are appended to typed.
void ask_terminal(const std::string& queries, TerminalAnswers& answers, std::string& typed,
                  int timeout_ms);
