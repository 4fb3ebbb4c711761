// The screen: the size of the primary display and the extent of the desktop,
// as the backend reports them. Centred forms are placed by it.
#pragma once

#include "platform/base/components.h"
#include "platform/base/types.h"

class TScreen : public TComponent {
 public:
  using TComponent::TComponent;
  int Width() const;
  int Height() const;
  // Every display together, in screen pixels.
  TRect DesktopRect() const;
};

// The application object's screen; null while there is no application.
extern TScreen* Screen;
