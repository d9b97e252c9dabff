#pragma once
// Sets an environment variable for a test's time (unsets it for a null value), then puts
// it back as it was.
#include <cstdlib>
#include <string>

struct ScopedVariable {
  std::string name;
  bool had;
  std::string old;
  ScopedVariable(const char* variable, const char* value) : name(variable) {
    const char* now = std::getenv(variable);
    had = now != nullptr;
    if (had) old = now;
    if (value) setenv(variable, value, 1);
    else unsetenv(variable);
  }
  ~ScopedVariable() {
    if (had) setenv(name.c_str(), old.c_str(), 1);
    else unsetenv(name.c_str());
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
};
