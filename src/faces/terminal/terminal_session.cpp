#include "faces/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "files/ending_signals.h"

namespace {

// A string terminator ends a picture cut off halfway; written only then, since a
// terminal that sees one where nothing began may complain of it.
constexpr char string_terminator[] = "\x1b\\";
// Every mouse reporting mode off: X10 clicks, clicks, drags, all motion, and the UTF-8,
// SGR and urxvt encodings of the reports.
constexpr char mouse_reports_off[] =
    "\x1b[?9l\x1b[?1000l\x1b[?1002l\x1b[?1003l\x1b[?1005l\x1b[?1006l\x1b[?1015l";

const auto& stop_signals = ending_signals;
const int crash_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

// The session: what the signal handlers, which carry no record, reach, and so the one
// state of the terminal face outside TerminalState.
struct Session {
  // What is written on taking the terminal and on giving it back, put together before
  // the run, since a signal handler may not build them.
  std::string enter_text;
  std::string leave_text;
  std::string leave_after_pictures;  // leave_text but for the pictures' own clear
  bool active = false;                 // between take_terminal and give_back_terminal
  volatile std::sig_atomic_t taken = 0;  // our modes are on the terminal now
  termios saved_modes{};
  int input_fd = STDIN_FILENO;
  int output_fd = STDOUT_FILENO;
  int wake_pipe[2] = {-1, -1};
  int held_stderr = -1;  // where stderr goes meanwhile
  int real_stderr = -1;
  volatile std::sig_atomic_t picture_cut = 0;  // the terminal is inside a picture's sequence
  std::atomic<int> stop_number{0};
  std::atomic<int> resized{0};
  std::atomic<int> resumed{0};
  std::atomic<int> any_event{0};
  std::atomic<int> answers_owed{0};
};
Session session;

// Writes all of it, waiting up to a second at a time for a terminal that is slow to take
// it; safe in a signal handler.
void write_fully(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    ssize_t count = write(fd, text, length);
    if (count > 0) {
      text += count;
      length -= static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      if (poll(&out, 1, 1000) <= 0) return;
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void wake() {
  session.any_event.store(1);
  [[maybe_unused]] ssize_t ignored = write(session.wake_pipe[1], "!", 1);
}

void hold_stderr() {
  if (session.held_stderr >= 0) dup2(session.held_stderr, STDERR_FILENO);
}

// Puts stderr back and writes out what was held; safe in a signal handler.
void release_stderr() {
  if (session.held_stderr < 0) return;
  dup2(session.real_stderr, STDERR_FILENO);
  char buffer[512];
  lseek(session.held_stderr, 0, SEEK_SET);
  for (ssize_t count; (count = read(session.held_stderr, buffer, sizeof buffer)) > 0;) {
    write_fully(STDERR_FILENO, buffer, static_cast<std::size_t>(count));
  }
  [[maybe_unused]] int ignored = ftruncate(session.held_stderr, 0);
  lseek(session.held_stderr, 0, SEEK_SET);
}

// Safe in a signal handler: the terminal as it was, unread keys dropped.
void restore_now() {
  if (!session.taken) return;
  session.taken = 0;
  if (session.picture_cut) write_fully(session.output_fd, string_terminator, sizeof string_terminator - 1);
  session.picture_cut = 0;
  write_fully(session.output_fd, session.leave_text.data(), session.leave_text.size());
  tcsetattr(STDIN_FILENO, TCSANOW, &session.saved_modes);
  tcflush(STDIN_FILENO, TCIFLUSH);
  release_stderr();
}

// Keys one at a time without echo; Ctrl+C, Ctrl+Z and Ctrl+\ still signal; Ctrl+S and
// Ctrl+Q, Enter and Ctrl+V come through as the keys they are. A read never waits.
void apply_modes() {
  if (!session.taken) tcgetattr(STDIN_FILENO, &session.saved_modes);
  termios raw = session.saved_modes;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  write_fully(session.output_fd, session.enter_text.data(), session.enter_text.size());
  hold_stderr();
  session.taken = 1;
}

void install(int number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
}

void on_stop(int number) {
  int expected = 0;
  session.stop_number.compare_exchange_strong(expected, number);
  wake();
}

void on_resize(int) {
  session.resized.store(1);
  wake();
}

void on_continue(int) {
  if (!session.active) return;
  session.resumed.store(1);
  wake();
}

// Safe in a signal handler: reads what the terminal sends until the answers owed to the
// status requests have come (CSI digits n each), or a second has gone; keys typed meanwhile
// are dropped with them, as restore_now drops them.
void read_owed_answers() {
  int owed = session.answers_owed.load();
  if (owed <= 0 || !session.taken) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long until = now.tv_sec * 1000LL + now.tv_nsec / 1000000 + 1000;
  int matched = 0;  // of ESC [ digits n
  while (owed > 0) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left = until - (now.tv_sec * 1000LL + now.tv_nsec / 1000000);
    if (left <= 0) break;
    pollfd input{session.input_fd, POLLIN, 0};
    const int ready = poll(&input, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char bytes[256];
    const ssize_t count = read(session.input_fd, bytes, sizeof bytes);
    if (count <= 0) break;
    for (ssize_t i = 0; i < count; ++i) {
      const char c = bytes[i];
      if (c == '\x1b') matched = 1;
      else if (matched == 1 && c == '[') matched = 2;
      else if (matched >= 2 && c >= '0' && c <= '9') matched = 3;
      else if (matched == 3 && c == 'n') matched = 0, --owed;
      else matched = 0;
    }
  }
  session.answers_owed.store(0);
}

// Gives the terminal back, stops as the signal would, and on SIGCONT goes on; the
// terminal is taken again by the program's own flow, between two writes.
void on_suspend(int) {
  int saved_errno = errno;
  read_owed_answers();
  restore_now();
  install(SIGTSTP, SIG_DFL, 0);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(SIGTSTP);  // the stop, unless the process group is orphaned: nobody could resume it
  install(SIGTSTP, on_suspend, SA_RESTART);
  on_continue(SIGCONT);
  errno = saved_errno;
}

// SA_RESETHAND has made the signal's own action the next one: raised again, it ends the
// program (with a core dump where that is on) once this handler returns.
void on_crash(int number) {
  restore_now();
  raise(number);
}

// exit() ends the program without the way out of the run: it still gives the terminal
// back, and lets the held messages through.
void restore_at_end() { restore_now(); }

void install_handlers() {
  static const bool ends_watched = std::atexit(restore_at_end) == 0;
  (void)ends_watched;
  for (int number : stop_signals) install(number, on_stop, SA_RESTART);
  for (int number : crash_signals) install(number, on_crash, SA_RESETHAND);
  install(SIGWINCH, on_resize, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  install(SIGTSTP, on_suspend, SA_RESTART);
}

void remove_handlers() {
  for (int number : stop_signals) install(number, SIG_DFL, 0);
  for (int number : crash_signals) install(number, SIG_DFL, 0);
  for (int number : {SIGWINCH, SIGCONT, SIGTSTP}) install(number, SIG_DFL, 0);
}

// Suspension is held off while the program itself writes or changes the terminal.
struct HoldSuspension {
  sigset_t old_mask;
  HoldSuspension() {
    sigset_t suspend;
    sigemptyset(&suspend);
    sigaddset(&suspend, SIGTSTP);
    sigprocmask(SIG_BLOCK, &suspend, &old_mask);
  }
  ~HoldSuspension() { sigprocmask(SIG_SETMASK, &old_mask, nullptr); }
};

// A second opening of the terminal, of our own, can be non-blocking without making the
// shell's standard input and output non-blocking too.
int reopened(int fd, int mode) {
  const char* name = ttyname(fd);
  int own = name ? open(name, mode | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  return own >= 0 ? own : fd;
}

void open_terminal_files() {
  // Reads never wait, whatever the terminal's modes are at the moment.
  session.input_fd = reopened(STDIN_FILENO, O_RDONLY);
  session.output_fd = reopened(STDOUT_FILENO, O_WRONLY);
  // Messages on stderr would be drawn over and then lost with the alternate screen.
  if (isatty(STDERR_FILENO)) {
    session.held_stderr = memfd_create("vorelint-stderr", MFD_CLOEXEC);
    if (session.held_stderr >= 0) session.real_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (session.real_stderr < 0 && session.held_stderr >= 0) {
      close(session.held_stderr);
      session.held_stderr = -1;
    }
  }
}

}  // namespace

bool on_a_terminal(std::string& cause) {
  if (!isatty(STDIN_FILENO)) cause = "standard input is not a terminal";
  else if (!isatty(STDOUT_FILENO)) cause = "standard output is not a terminal";
  return cause.empty();
}

bool take_terminal(std::string& cause, const TerminalType& type) {
  if (!on_a_terminal(cause)) return false;
  if (tcgetattr(STDIN_FILENO, &session.saved_modes) != 0) cause = std::strerror(errno);
  else if (pipe2(session.wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0) cause = std::strerror(errno);
  if (!cause.empty()) return false;
  // The alternate screen, the cursor hidden, no wrap at the right edge (a picture row
  // ends at the last column); on the way out, everything undone.
  // Mouse reporting that another program left on is switched off: its reports would
  // come as keys.
  session.enter_text = type.push_title + type.enter_alternate + type.hide_cursor + type.no_wrap + mouse_reports_off +
               "\x1b[0m\x1b[H\x1b[2J";
  // The alternate screen cleared before it is left: tmux, resized meanwhile, otherwise
  // carries some of its rows over into the normal screen.
  session.leave_after_pictures =
      "\x1b[0m\x1b[H\x1b[2J" + type.wrap + type.show_cursor + type.leave_alternate + type.pop_title;
  session.leave_text = session.leave_after_pictures;
  open_terminal_files();
  HoldSuspension hold;
  session.active = true;
  install_handlers();
  apply_modes();
  return true;
}

void set_pictures_clear(const std::string& clear_pictures) {
  HoldSuspension hold;
  session.leave_text = clear_pictures + session.leave_after_pictures;
}

void give_back_terminal() {
  if (!session.active) return;
  HoldSuspension hold;
  restore_now();
  remove_handlers();
  session.active = false;
}

SessionEvents take_session_events() {
  SessionEvents events;
  if (!session.any_event.exchange(0)) return events;
  char drained[64];
  while (read(session.wake_pipe[0], drained, sizeof drained) > 0) {
  }
  events.stop_signal = session.stop_number.load();
  events.resized = session.resized.exchange(0) != 0;
  events.resumed = session.resumed.exchange(0) != 0;
  if (events.resumed) {
    HoldSuspension hold;
    apply_modes();
  }
  if (events.stop_signal) session.any_event.store(1);  // the end stays in view until it is taken
  return events;
}

void give_back_terminal_at_once() { restore_now(); }

void record_hangup() { on_stop(SIGHUP); }

void wake_session() { wake(); }

int tty_input_fd() { return session.input_fd; }
void owe_answers(int count) { session.answers_owed.store(count); }
int tty_output_fd() { return session.output_fd; }
int signal_wake_fd() { return session.wake_pipe[0]; }

bool write_to_terminal(const std::string& text, std::size_t& written) {
  HoldSuspension hold;
  if (!session.taken) return true;  // suspended: what is left of the picture is dropped later
  bool open = true;
  while (written < text.size()) {
    ssize_t count = write(session.output_fd, text.data() + written, text.size() - written);
    if (count > 0) {
      written += static_cast<std::size_t>(count);
    } else if (count < 0 && errno == EINTR) {
      continue;
    } else {
      open = count < 0 && errno == EAGAIN;
      break;
    }
  }
  session.picture_cut = written < text.size();
  return open;
}

void write_all_to_terminal(const std::string& text) {
  HoldSuspension hold;
  write_fully(session.output_fd, text.data(), text.size());
}

bool terminal_size(int& columns, int& rows, int& width_pixels, int& height_pixels) {
  winsize size{};
  if (ioctl(session.output_fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
    return false;
  }
  columns = size.ws_col;
  rows = size.ws_row;
  width_pixels = size.ws_xpixel;
  height_pixels = size.ws_ypixel;
  return true;
}
