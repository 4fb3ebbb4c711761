// The drawing surface of a form, as a widget whose accessible object (ATK,
// and through the bridge AT-SPI) has a child for every control the form
// draws itself: buttons, labels, links and pictures with their roles, names,
// places and a click action. The children follow the class layer: they are
// asked for again whenever a screen reader looks and after every repaint,
// and a control shown or hidden adds or removes one, with the signals a
// screen reader listens for. Nothing of this runs until assistive
// technology asks for the surface's accessible object.
#pragma once

#include <gtk/gtk.h>

#include "platform/backend/backend.h"

namespace gtk {

// A new drawing area (floating) for the form with this handle.
GtkWidget* NewFormSurface(HWND Handle);

}  // namespace gtk
