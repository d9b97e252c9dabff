#include "faces/common/face_loop.h"

namespace {

// The loop whose face is the one in use: the face's plain functions reach it here.
FaceLoop* running = nullptr;

// While `holding` holds: what the program drew shown, the face waited on, what came
// taken. The pace starts again from then, so that the drawing does not hurry to catch up.
template <typename Holding>
void wait_on_face(FaceLoop& loop, PaceClock::time_point now, Holding holding) {
  while (holding()) {
    loop.hooks.show(now, true);
    loop.hooks.wait();
    now = PaceClock::now();
    loop.hooks.pump(now, true);
  }
  restart_pace(loop.speed, now);
}

// The face's poll, after `polls` polls while the program draws: the face's input and
// frames, then under a cap a sleep until the points are due, which ends early for a key,
// a pause or a new pace.
int poll_on_face(int polls) {
  FaceLoop& loop = *running;
  PaceClock::time_point now = PaceClock::now();
  const PaceClock::time_point due = points_due(loop.speed, polls, now);
  loop.hooks.pump(now, false);
  loop.hooks.show(now, false);
  if (due - now >= loop.hooks.shortest_sleep) {
    while (!key_waiting() && !loop.paused && points_pending(loop.speed, due, now)) {
      loop.hooks.sleep(due);
      now = PaceClock::now();
      loop.hooks.pump(now, true);
      loop.hooks.show(now, false);
    }
  }
  if (loop.paused) wait_on_face(loop, now, [&] { return loop.paused; });
  return polls_per_look(loop.speed);
}

int wait_for_key_on_face() {
  wait_on_face_for_key(*running);
  return polls_per_look(running->speed);
}

int finish_face(const ProgramExit& exit) { return running->hooks.finish(exit); }

}  // namespace

void start_face_loop(FaceLoop& loop, const FaceHooks& hooks) {
  loop.hooks = hooks;
  running = &loop;
  set_face(Face{wait_for_key_on_face, poll_on_face, true, finish_face});
}

void wait_on_face_for_key(FaceLoop& loop) {
  const PaceClock::time_point now = PaceClock::now();
  loop.hooks.pump(now, false);
  wait_on_face(loop, now, [&] { return !key_waiting() || loop.paused; });
}

void toggle_pause(FaceLoop& loop, PaceClock::time_point now) {
  loop.paused = !loop.paused;
  restart_pace(loop.speed, now);
}

void step_speed(FaceLoop& loop, bool faster, PaceClock::time_point now) {
  if (faster) speed_up(loop.speed);
  else slow_down(loop.speed);
  restart_pace(loop.speed, now);
}
