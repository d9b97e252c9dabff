#include "program/drawing_team.h"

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

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

int threads_set = 1;

struct Team {
  std::mutex mutex;
  std::condition_variable wake, left;
  std::vector<std::thread> workers;
  Job* job = nullptr;  // the job being drawn, if any
  int in_job = 0;      // the workers working on it
  bool quit = false;

  ~Team() {
    {
      std::lock_guard lock(mutex);
      quit = true;
      if (job) job->stop.store(true);
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
  }
};
Team team;

// How often a worker finds nothing to compute before it sleeps until the next half ring.
constexpr int spins_before_sleep = 200;

void work_in(Job& job, int index) {
  std::uint64_t n;
  int buffer;
  for (int idle = 0; idle < spins_before_sleep && index < job.team.load();) {
    if (job.claim(n, buffer)) {
      if (!job.compute(n, Job::computing(n, buffer), buffer)) job.give_back(buffer);
      if (job.stop.load()) return;
      idle = 0;
    } else {
      ++idle;
#if defined(__x86_64__) || defined(__i386__)
      _mm_pause();
#endif
    }
  }
}

void worker(int index) {
  std::unique_lock lock(team.mutex);
  for (;;) {
    team.wake.wait(lock, [&] {
      return team.quit || (team.job && !team.job->stop.load() && index < team.job->team.load() &&
                           team.job->claimable());
    });
    if (team.quit) return;
    Job& job = *team.job;
    ++team.in_job;
    lock.unlock();
    work_in(job, index);
    lock.lock();
    if (--team.in_job == 0) team.left.notify_all();
  }
}

// Called with the lock held. The workers take no signal: those are the program's thread's.
// Where the system makes no more threads (a limit on processes or on address space), the
// team has the ones made.
void make_workers(int count) {
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  try {
    while (static_cast<int>(team.workers.size()) < count) {
      team.workers.emplace_back(worker, static_cast<int>(team.workers.size()));
    }
  } catch (const std::system_error&) {
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// The processors of this process's control group's quota (cgroup v2's cpu.max), if any.
int quota_processors() {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    if (line.rfind("0::", 0) != 0) continue;
    std::ifstream limit("/sys/fs/cgroup" + line.substr(3) + "/cpu.max");
    std::string quota;
    double period = 0;
    if (!(limit >> quota >> period) || quota == "max" || !(period > 0)) break;
    const double processors = std::ceil(std::strtod(quota.c_str(), nullptr) / period);
    if (processors >= 1 && processors < max_drawing_threads) return static_cast<int>(processors);
  }
  return max_drawing_threads;
}

int allowed_processors() {
  cpu_set_t allowed;
  int processors = 0;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
  if (processors == 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  static const int quota = quota_processors();
  return std::clamp(std::min(processors, quota), 1, max_drawing_threads);
}

// The tasks running on the machine now, beside this thread (/proc/loadavg's running count).
int others_running() {
  std::FILE* file = std::fopen("/proc/loadavg", "r");
  if (!file) return 0;
  int running = 0;
  if (std::fscanf(file, "%*s %*s %*s %d", &running) != 1) running = 1;
  std::fclose(file);
  return std::max(running - 1, 0);
}

}  // namespace

void set_drawing_threads(int threads) { threads_set = std::clamp(threads, 1, max_drawing_threads); }

int drawing_threads() { return threads_set; }

int processor_threads() { return allowed_processors(); }

int team_workers() {
  std::lock_guard lock(team.mutex);
  make_workers(threads_set - 1);
  return std::min(threads_set - 1, static_cast<int>(team.workers.size()));
}

int free_workers() { return std::max(allowed_processors() - others_running() - 1, 0); }

void join_team(Job& job) {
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
