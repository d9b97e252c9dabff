/*
 * Asks the terminal what it can show and sorts its answers from what the user types meanwhile.
 * ask_terminal writes a string of queries and passes what it reads to take_answers, which tries
 * scan_answer at each escape; recognised answers fill TerminalAnswers, and other bytes go to typed
 * in their order. A sequence not yet complete stays in the buffer until the next read or the
 * deadline. The answer to ESC [ c closes the round.
 */
#include "faces/terminal/terminal_queries.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "faces/terminal/kitty_picture.h"
#include "faces/terminal/terminal_session.h"

namespace {

constexpr char escape = '\x1b';
constexpr int kitty_query_id = 31;
// No answer asked for is longer; what looks like one this long is typed text.
constexpr std::size_t longest_answer = 256;

// An answer may also be a refusal or carry unusable values: it is still taken out of the input, so
// that it does not turn up as typed keys.
enum class Scan { answer, incomplete, other };

struct Scanned {
  Scan scan = Scan::other;
  std::size_t length = 0;
};

// The list starts with one 0, so an empty parameter counts as 0 and there is one value more than
// semicolons: 6;16;8 gives {6, 16, 8}, no text gives {0}. A value that has reached 100000 takes no
// more digits, so it stays below 1000000 and cannot overflow.
std::vector<int> numbers(std::string_view parameters) {
  std::vector<int> out{0};
  for (char c : parameters) {
    if (c == ';') out.push_back(0);
    else if (out.back() < 100000) out.back() = out.back() * 10 + (c - '0');
  }
  return out;
}

bool is_final(unsigned char c) { return c >= 0x40 && c <= 0x7E; }

bool window_sized(int width, int height) {
  return width >= 1 && width <= most_window_pixels && height >= 1 && height <= most_window_pixels;
}

// ESC [ then an optional '?', digits and semicolons, and a final byte.
Scanned control_answer(std::string_view bytes, TerminalAnswers& answers, bool& round_over) {
  std::size_t at = 2;
  const bool private_mark = at < bytes.size() && bytes[at] == '?';
  if (private_mark) ++at;
  const std::size_t begin = at;
  while (at < bytes.size() && ((bytes[at] >= '0' && bytes[at] <= '9') || bytes[at] == ';')) ++at;
  if (at == bytes.size()) {
    return {bytes.size() < longest_answer ? Scan::incomplete : Scan::other, 0};
  }
  const auto final_byte = static_cast<unsigned char>(bytes[at]);
  if (!is_final(final_byte)) return {Scan::other, 0};
  const std::vector<int> values = numbers(bytes.substr(begin, at - begin));
  const Scanned answer{Scan::answer, at + 1};
  if (private_mark && final_byte == 'c') {
    answers.answered = round_over = true;
    // The first value is the terminal's class, so the search for 4 (sixels) starts behind it: ESC
    // [ ? 62 ; 4 c sets sixels.
    for (std::size_t i = 1; i < values.size(); ++i) answers.sixels |= values[i] == 4;
    return answer;
  }
  if (private_mark && final_byte == 'S') {  // a graphics attribute, or its failure
    if (values.size() == 4 && values[0] == 2 && values[1] == 0 && window_sized(values[2], values[3])) {
      answers.sixel_width = values[2];
      answers.sixel_height = values[3];
    } else if (values.size() == 3 && values[0] == 1 && values[1] == 0) {
      answers.sixel_registers = values[2];
    }
    return answer;
  }
  if (!private_mark && final_byte == 'n' && values.size() == 1 && (values[0] == 0 || values[0] == 3)) {
    answers.status_reports = true;
    return answer;
  }
  if (!private_mark && final_byte == 't' && values.size() == 3 && (values[0] == 4 || values[0] == 6)) {
    const bool cell = values[0] == 6;
    // These reports give the height first: ESC [ 6 ; 16 ; 8 t is a cell 8 wide and 16 high. A size
    // out of range leaves the fields as they were.
    if (cell ? plausible_cell(values[2], values[1]) : window_sized(values[2], values[1])) {
      (cell ? answers.cell_width : answers.window_width) = values[2];
      (cell ? answers.cell_height : answers.window_height) = values[1];
    }
    return answer;
  }
  // Keys such as the up arrow, ESC [ A, end here and stay typed text.
  return {Scan::other, 0};
}

// ESC _ G, the answer's text, ESC backslash.
Scanned kitty_answer(std::string_view bytes, TerminalAnswers& answers) {
  const std::size_t end = bytes.find("\x1b\\");
  if (end == std::string_view::npos) {
    return {bytes.size() < longest_answer ? Scan::incomplete : Scan::other, 0};
  }
  const std::string_view text = bytes.substr(3, end - 3);
  // An answer with another id or an error text is consumed too, but leaves kitty unset.
  if (text.substr(0, text.find(';')) == "i=" + std::to_string(kitty_query_id) &&
      text.substr(text.find(';') + 1) == "OK") {
    answers.kitty = true;
  }
  return {Scan::answer, end + 2};
}

// ESC P > | the name and version, ESC backslash (XTVERSION's answer).
Scanned version_answer(std::string_view bytes, TerminalAnswers& answers) {
  if (bytes.size() < 4) return {Scan::incomplete, 0};
  if (bytes[3] != '|') return {Scan::other, 0};
  const std::size_t end = bytes.find("\x1b\\");
  if (end == std::string_view::npos) {
    return {bytes.size() < longest_answer ? Scan::incomplete : Scan::other, 0};
  }
  answers.version = std::string(bytes.substr(4, end - 4));
  return {Scan::answer, end + 2};
}

Scanned scan_answer(std::string_view bytes, TerminalAnswers& answers, bool& round_over) {
  // A lone Esc key looks the same so far, so it is held until more bytes come or ask_terminal runs
  // out of time.
  if (bytes.size() < 3) return {Scan::incomplete, 0};
  if (bytes[1] == '[') return control_answer(bytes, answers, round_over);
  if (bytes[1] == '_' && bytes[2] == 'G') return kitty_answer(bytes, answers);
  if (bytes[1] == 'P' && bytes[2] == '>') return version_answer(bytes, answers);
  return {Scan::other, 0};
}

}  // namespace

// ESC [ c has to stay last: an answer arriving behind its own would be taken for typed text.
std::string first_queries() {
  // The cell's and the window's pixels, where the size of the terminal's window does not
  // say them.
  return kitty_query(kitty_query_id) + "\x1b[16t\x1b[14t\x1b[5n\x1b[c";
}

std::string sixel_queries() { return "\x1b[?2;4;0S\x1b[?1;1;0S\x1b[>0q\x1b[c"; }

// With "a", ESC [ 0 n, "b", ESC [ ? 6 in bytes, typed gains "ab", status_reports is set, and ESC [
// ? 6 stays in bytes for the next call, which returns true once the final c has come.
bool take_answers(std::string& bytes, TerminalAnswers& answers, std::string& typed) {
  bool round_over = false;
  std::size_t at = 0;
  while (at < bytes.size() && !round_over) {
    if (bytes[at] != escape) {
      typed += bytes[at++];
      continue;
    }
    const Scanned scanned =
        scan_answer(std::string_view(bytes).substr(at), answers, round_over);
    if (scanned.scan == Scan::incomplete) break;
    if (scanned.scan == Scan::answer) {
      at += scanned.length;
    } else {
      // Only the escape itself is given up; scanning resumes at the next byte, so an answer right
      // behind a typed Esc is still found.
      typed += bytes[at++];
    }
  }
  if (round_over) {
    typed.append(bytes, at);
    at = bytes.size();
  }
  bytes.erase(0, at);
  return round_over;
}

void ask_terminal(const std::string& queries, TerminalAnswers& answers, std::string& typed,
                  int timeout_ms) {
  using Clock = std::chrono::steady_clock;
  write_all_to_terminal(queries);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  std::string bytes;
  for (;;) {
    // Rounded up, so that a last fraction of a millisecond is waited out instead of becoming 0 and
    // ending the loop early.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd input{tty_input_fd(), POLLIN, 0};
    if (poll(&input, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
    char buffer[512];
    const ssize_t count = read(tty_input_fd(), buffer, sizeof buffer);
    if (count == 0 || (count < 0 && errno != EAGAIN && errno != EINTR)) break;
    if (count < 0) continue;
    bytes.append(buffer, static_cast<std::size_t>(count));
    // Nothing is left over here: a finished round has emptied bytes into typed.
    if (take_answers(bytes, answers, typed)) return;
  }
  typed += bytes;  // what was cut off was typed after all
}
