/*
 * Keeps the process's one backend, which Current refuses to hand out before it is set, and filters
 * repeated window states.
 */
#include "platform/backend/backend.h"

#include <stdexcept>

namespace backend {

// FReportedState starts as wsNormal, so a first report of wsNormal gives false; wsMaximized twice
// gives true, then false.
bool NativeWindow::StateChanged(TWindowState State) {
  if (State == FReportedState) return false;
  FReportedState = State;
  return true;
}

namespace {
std::unique_ptr<Backend>& Instance() {
  static std::unique_ptr<Backend> Current;
  return Current;
}
}  // namespace

void SetBackend(std::unique_ptr<Backend> NewBackend) { Instance() = std::move(NewBackend); }

Backend& Current() {
  if (!Instance()) throw std::logic_error("no backend set");
  return *Instance();
}

bool HasBackend() { return Instance() != nullptr; }

}  // namespace backend
