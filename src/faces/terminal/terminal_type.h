#pragma once
// What the terminal type named by TERM can do, from its terminfo entry: the sequences
// for the alternate screen, the cursor, line wrap and the title, and its colours. A type without an entry
// on this machine is taken to be the ANSI terminal that every terminal of today is.
#include <string>

struct TerminalType {
  std::string enter_alternate = "\x1b[?1049h", leave_alternate = "\x1b[?1049l";
  std::string hide_cursor = "\x1b[?25l", show_cursor = "\x1b[?25h";
  std::string no_wrap = "\x1b[?7l", wrap = "\x1b[?7h";
  std::string title_start = "\x1b]2;", title_end = "\x07";  // both empty: no title
  // The title stack (XTPUSHTITLE, XTPOPTITLE): the terminal's own title saved before ours is
  // set and put back at the end, in the terminals that keep one (xterm, kitty, tmux); the
  // others ignore it. Empty where no title is set.
  std::string push_title = "\x1b[22;0t", pop_title = "\x1b[23;0t";
  bool direct_colors = false;  // 24-bit colours (terminfo's RGB, or tmux's Tc)
  int colors = 16;             // its colours: 8 where terminfo says so (TERM=linux, xterm, screen)
  bool bold = true;            // it has bold, which shows the light colours of 8
};

// False, with the cause naming the type, for a terminal that cannot show the screen:
// one that cannot place its cursor or has no colours (TERM=dumb, vt100 and the like).
bool read_terminal_type(const char* term, TerminalType& type, std::string& cause);
