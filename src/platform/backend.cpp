/*
 * Routes waits, polls and the attendance question to the backend named by one global, which must
 * be set before the first call.
 */
#include "platform/backend.h"

#include "platform/memory_backend.h"
#include "platform/terminal_backend.h"
#include "platform/window_backend.h"

Backend backend = Backend::memory;

void backend_wait_for_key() {
  switch (backend) {
    case Backend::memory: memory_wait_for_key(); break;
    case Backend::window: window_wait_for_key(); break;
    case Backend::terminal: terminal_wait_for_key(); break;
  }
}

void backend_poll() {
  switch (backend) {
    case Backend::memory: memory_poll(); break;
    case Backend::window: window_poll(); break;
    case Backend::terminal: terminal_poll(); break;
  }
}

bool backend_unattended() {
  switch (backend) {
    case Backend::memory: return true;
    case Backend::window: return false;
    case Backend::terminal: return false;
  }
  // Reached only when the value matches no enumerator; it then counts as unattended.
  return true;
}
