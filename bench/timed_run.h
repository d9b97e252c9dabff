#pragma once
// A whole program run as a child process, timed from spawn to exit, its errors to
// /dev/null: the seconds it took, or -1 when it did not start or ended with another status
// than expected. arguments[0] is the program, looked up on PATH unless it has a slash.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

extern char** environ;

inline double timed_run(std::vector<std::string> arguments, int expected_status) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
  const auto begin = std::chrono::steady_clock::now();
  pid_t pid;
  int status = -1;
  const bool started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started || waitpid(pid, &status, 0) != pid) return -1;
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - begin;
  return WIFEXITED(status) && WEXITSTATUS(status) == expected_status ? took.count() : -1;
}
