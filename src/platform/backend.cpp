#include "platform/backend.h"

#include "platform/memory_backend.h"

Backend backend = Backend::memory;

void backend_wait_for_key() {
  switch (backend) {
    case Backend::memory: memory_wait_for_key(); break;
  }
}

void backend_poll() {
  switch (backend) {
    case Backend::memory: memory_poll(); break;
  }
}

bool backend_unattended() {
  switch (backend) {
    case Backend::memory: return true;
  }
  return true;
}
