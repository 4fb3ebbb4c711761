// What a native backend's code needs when the toolkit calls it back: no
// exception may unwind through the toolkit's own frames, and the class layer,
// once called, may free the native that called it.
#pragma once

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace backend {

// Runs Body for a callback from the toolkit; an exception that escapes it is
// written to standard error and Fallback returned. The class layer shows a
// handler's exception to the user itself (RunGuarded), so what arrives here
// is the backend's own fault.
template <typename R, typename F>
R RunCallback(const char* Where, R Fallback, F&& Body) noexcept {
  try {
    return std::forward<F>(Body)();
  } catch (const std::exception& E) {
    std::fprintf(stderr, "torvane: exception in %s: %s\n", Where, E.what());
  } catch (...) {
    std::fprintf(stderr, "torvane: exception in %s\n", Where);
  }
  return Fallback;
}

template <typename F>
void RunCallback(const char* Where, F&& Body) noexcept {
  RunCallback<int>(Where, 0, [&] {
    std::forward<F>(Body)();
    return 0;
  });
}

// Tells a native whether it still exists after a call into the class layer:
// a handler may free the control it was called for, and the native with it.
// The native holds one; a method that calls the class layer takes a Watch
// first and, before it touches the native again, asks whether it expired.
class TLifetime {
 public:
  TLifetime() = default;
  TLifetime(const TLifetime&) = delete;
  TLifetime& operator=(const TLifetime&) = delete;

  std::weak_ptr<const bool> Watch() const { return FToken; }

 private:
  std::shared_ptr<const bool> FToken = std::make_shared<const bool>(true);
};

}  // namespace backend
