/*
 * Holds one process-wide guard, empty until set; an empty guard lets a handler's exceptions reach
 * RunGuarded's caller.
 */
#include "platform/base/eventguard.h"

namespace {
TEventGuard& CurrentGuard() {
  static TEventGuard Guard;
  return Guard;
}
}  // namespace

void SetEventGuard(TEventGuard Guard) { CurrentGuard() = std::move(Guard); }

void RunGuarded(const std::function<void()>& Handler) {
  if (const TEventGuard& Guard = CurrentGuard())
    Guard(Handler);
  else
    Handler();
}
