/*
 * Typed bytes are read without waiting, decoded into face.inputs and handed on from there in the
 * order typed, as keys for the key queue or as commands of the face. Status answers leave that
 * path in decode and go straight to the pacing. A full key queue leaves its key at the front of
 * face.inputs, so whatever is behind it waits too, until the held inputs reach their limit and
 * reading stops.
 */
#include "faces/terminal/terminal_input.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "faces/common/face_commands.h"
#include "faces/terminal/terminal_output.h"
#include "faces/terminal/terminal_pacing.h"
#include "faces/terminal/terminal_session.h"

namespace {

void face_command(TerminalState& face, FaceCommand command) {
  run_face_command(*face.common, command, PaceClock::now());
  // The title depends on the pause and the recording, so it is made after the command has run.
  append_title(face);
}

}  // namespace

void decode(TerminalState& face, std::string_view bytes, bool force) {
  std::vector<TerminalInput> decoded;
  if (!bytes.empty()) feed_key_decoder(face.decoder, bytes, decoded);
  face.input_incomplete = take_pending_keys(face.decoder, force, decoded);
  // The answers to the frames' status requests tell the pacing at once, whatever waits.
  for (const TerminalInput& input : decoded) {
    if (input.kind == InputKind::status_answer) {
      status_answered(face.pace, PaceClock::now());
      // status_answered takes a request off the list, so the number owed is counted again after
      // it.
      owe_answers(answers_owed(face.pace));
    }
    else face.inputs.push_back(input);
  }
}

void deliver_inputs(TerminalState& face) {
  while (!face.inputs.empty()) {
    const TerminalInput& input = face.inputs.front();
    switch (input.kind) {
      case InputKind::key:
        // While paused a key is not pushed but still popped below, so it is dropped and does not
        // turn up when the program goes on.
        if (!face.common->loop.paused && !push_key(input.key)) return;  // the queue is full: the rest waits
        break;
      case InputKind::slower: face_command(face, FaceCommand::slower); break;
      case InputKind::faster: face_command(face, FaceCommand::faster); break;
      case InputKind::screenshot: face_command(face, FaceCommand::screenshot); break;
      case InputKind::record: face_command(face, FaceCommand::record); break;
      case InputKind::pause: face_command(face, FaceCommand::pause); break;
      case InputKind::drop_script: face_command(face, FaceCommand::drop_script); break;
      case InputKind::status_answer: break;
    }
    face.inputs.pop_front();
  }
}

// Checked before a read, not during it: with 255 inputs held, one more buffer may carry the count
// past the limit.
bool reading_terminal(const TerminalState& face) { return face.inputs.size() < most_held_inputs; }

void read_keys(TerminalState& face, PaceClock::time_point now) {
  deliver_inputs(face);
  if (reading_terminal(face)) {
    char bytes[512];
    ssize_t count;
    do count = read(tty_input_fd(), bytes, sizeof bytes);  // never waits
    while (count < 0 && errno == EINTR);
    if (count < 0 && errno != EAGAIN) record_hangup();  // the terminal is gone
    if (count > 0) {
      decode(face, std::string_view(bytes, static_cast<std::size_t>(count)), false);
      face.last_input = now;
    } else if (face.input_incomplete &&
               now - face.last_input >= std::chrono::milliseconds(key_decoder_wait_ms(face.decoder))) {
      // A lone Esc, or a sequence whose rest never came, counts once its wait is over.
      decode(face, {}, true);
    }
  }
  deliver_inputs(face);
}
