#include "platform/forms/screen.h"

#include <algorithm>

#include "platform/backend/backend.h"

TScreen* Screen = nullptr;

int TScreen::Width() const { return backend::Current().ScreenSize().cx; }
int TScreen::Height() const { return backend::Current().ScreenSize().cy; }
TSize TScreen::Size() const { return backend::Current().ScreenSize(); }
TRect TScreen::DesktopRect() const { return backend::Current().VirtualDesktop(); }

TRect FitInWorkArea(const TRect& Designed, const TRect& WorkArea) {
  if (WorkArea.IsEmpty() || IntersectRect(Designed, WorkArea) == Designed) return Designed;
  // A side too long fills the area: 900 in 800 gives 800 at offset 0, 300 gives offset 250.
  const int Width = std::min(Designed.Width(), WorkArea.Width());
  const int Height = std::min(Designed.Height(), WorkArea.Height());
  return Bounds(WorkArea.Left + (WorkArea.Width() - Width) / 2, WorkArea.Top + (WorkArea.Height() - Height) / 2, Width,
                Height);
}
