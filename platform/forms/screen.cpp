#include "platform/forms/screen.h"

#include "platform/backend/backend.h"

TScreen* Screen = nullptr;

int TScreen::Width() const { return backend::Current().ScreenSize().cx; }
int TScreen::Height() const { return backend::Current().ScreenSize().cy; }
TRect TScreen::DesktopRect() const { return backend::Current().VirtualDesktop(); }
