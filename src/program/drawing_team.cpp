// The team of worker threads that drawing jobs have, and the processors it can count on.
#include <pthread.h>
#include <sched.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "program/drawing_job.h"
#include "program/drawing_threads.h"

namespace {

int threads_set = 1;

struct Team {
  std::mutex mutex;
  std::condition_variable wake, left;
  std::vector<std::thread> workers;
  DrawingJob* job = nullptr;
  int in_job = 0;  // the workers working on it
  bool quit = false;

  ~Team() {
    {
      std::lock_guard lock(mutex);
      quit = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
  }
} team;

// Batches while the job wants the worker, a spin when it has none (long where the machine
// has processors free: waking a worker costs the program's thread), then sleep until the
// next half ring is planned, or the job wants more workers, or the process ends.
void worker(int index) {
  std::unique_lock lock(team.mutex);
  for (;;) {
    team.wake.wait(lock, [&] { return team.quit || (team.job && team.job->wants(index)); });
    if (team.quit) return;
    DrawingJob& job = *team.job;
    ++team.in_job;
    lock.unlock();
    // A stopped job is left at once: its end waits for every worker to leave it.
    for (int spins = 0; spins < job.idle_spins() && !job.stopping(); ++spins) {
      if (job.wants(index)) job.work(index), spins = 0;
      spin_pause();
    }
    lock.lock();
    if (--team.in_job == 0) team.left.notify_all();
  }
}

// The processors of the process's control group's quota (cgroup v2's cpu.max), if it has one.
int quota_processors() {
  std::ifstream groups("/proc/self/cgroup");
  std::string line, quota;
  double period = 0;
  while (std::getline(groups, line)) {
    if (line.rfind("0::", 0) != 0) continue;
    std::ifstream limit("/sys/fs/cgroup" + line.substr(3) + "/cpu.max");
    if (limit >> quota >> period && quota != "max" && period > 0) return processors_of_quota(quota, period);
  }
  return max_drawing_threads;
}

// The tasks running on the machine now beside this one (the running count of /proc/loadavg).
int others_running() {
  int running = 1;
  if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(file, "%*s %*s %*s %d", &running) != 1) running = 1;
    std::fclose(file);
  }
  return std::max(running - 1, 0);
}

}  // namespace

int processors_of_quota(const std::string& quota, double period) {
  // Bounded as a double first: a quota may be some 2^44 times its period, or not a number.
  const double processors = std::ceil(std::strtod(quota.c_str(), nullptr) / period);
  if (!(processors >= 1)) return 1;
  return processors < max_drawing_threads ? static_cast<int>(processors) : max_drawing_threads;
}

void set_drawing_threads(int threads) { threads_set = std::clamp(threads, 1, max_drawing_threads); }

int drawing_threads() { return threads_set; }

int processor_threads() {
  cpu_set_t allowed;
  int processors = 0;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
  if (processors == 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  static const int quota = quota_processors();
  return std::clamp(std::min(processors, quota), 1, max_drawing_threads);
}

int team_workers() {
  std::lock_guard lock(team.mutex);
  // The workers take no signal: those stay the program's thread's.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    while (static_cast<int>(team.workers.size()) < threads_set - 1) {
      team.workers.emplace_back(worker, static_cast<int>(team.workers.size()));
    }
  } catch (const std::system_error&) {  // a limit on processes or on address space
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return std::min(threads_set - 1, static_cast<int>(team.workers.size()));
}

int free_workers() { return std::max(processor_threads() - others_running() - 1, 0); }

void join_team(DrawingJob& job) {
  {
    std::lock_guard lock(team.mutex);
    team.job = &job;
  }
  team.wake.notify_all();
}

void leave_team() {
  std::unique_lock lock(team.mutex);
  team.job = nullptr;
  team.left.wait(lock, [] { return team.in_job == 0; });
}

void wake_team() {
  std::lock_guard lock(team.mutex);
  team.wake.notify_all();
}
