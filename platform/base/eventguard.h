// The guard every event handler runs through. The application object shows
// an exception that escapes a handler in its error box and goes on; timers
// and native input sit below the application object, so they reach its
// guard through here.
#pragma once

#include <functional>

using TEventGuard = std::function<void(const std::function<void()>& Handler)>;
// Installs the guard (null removes it).
void SetEventGuard(TEventGuard Guard);
// Runs Handler through the guard, or directly while none is set.
void RunGuarded(const std::function<void()>& Handler);
