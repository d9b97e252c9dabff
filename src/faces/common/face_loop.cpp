#include "faces/common/face_loop.h"

namespace {

FaceHooks face{};
bool paused_now = false;

// While `holding` holds: what the program drew shown, the face waited on, what came
// taken. The pace starts again from then, so that the drawing does not hurry to catch up.
template <typename Holding>
void wait_on_face(PaceClock::time_point now, Holding holding) {
  while (holding()) {
    face.show(now, true);
    face.wait();
    now = PaceClock::now();
    face.pump(now, true);
  }
  restart_pace(now);
}

// A look after `polls` polls while the program draws: the face's input and frames, then
// under a cap a sleep until the points are due, which ends early for a key, a pause or a
// new pace.
int look(int polls) {
  PaceClock::time_point now = PaceClock::now();
  const PaceClock::time_point due = points_due(polls, now);
  face.pump(now, false);
  face.show(now, false);
  if (due - now >= face.shortest_sleep) {
    while (!key_waiting() && !paused_now && points_pending(due, now)) {
      face.sleep(due);
      now = PaceClock::now();
      face.pump(now, true);
      face.show(now, false);
    }
  }
  if (paused_now) wait_on_face(now, [] { return paused_now; });
  return polls_per_look();
}

int look_until_key() {
  wait_on_face_for_key();
  return polls_per_look();
}

int finish_face(const ProgramExit& exit) { return face.finish(exit); }

}  // namespace

void start_face_loop(const FaceHooks& hooks) {
  face = hooks;
  set_port(Port{look_until_key, look, true, finish_face});
}

void wait_on_face_for_key() {
  const PaceClock::time_point now = PaceClock::now();
  face.pump(now, false);
  wait_on_face(now, [] { return !key_waiting() || paused_now; });
}

bool paused() { return paused_now; }

void toggle_pause(PaceClock::time_point now) {
  paused_now = !paused_now;
  restart_pace(now);
}
