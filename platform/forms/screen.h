// The screen: the size of the primary display and the extent of the desktop,
// as the backend reports them. Centred forms are placed by it, and kept
// within the work area of their monitor.
#pragma once

#include "platform/base/components.h"
#include "platform/base/types.h"

class TScreen : public TComponent {
 public:
  using TComponent::TComponent;
  int Width() const;
  int Height() const;
  // Width and height from one question to the system.
  TSize Size() const;
  // Every display together, in screen pixels.
  TRect DesktopRect() const;
};

// The application object's screen; null while there is no application.
extern TScreen* Screen;

// Designed as it is when it lies wholly inside WorkArea; otherwise each side
// no longer than the work area's, the whole centred in the work area (the
// division truncates toward zero, as the centring on the screen does). An
// empty work area, which no system reports for a monitor, changes nothing.
TRect FitInWorkArea(const TRect& Designed, const TRect& WorkArea);
