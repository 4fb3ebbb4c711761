// The GTK 3 backend. Its WebKitGTK web view is a module that it loads on
// demand (web_engine_loader.h), so a program on it starts without the web engine.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

// Opens the display (X11, else Wayland) and makes the backend; null when
// there is neither to open (the caller reports it and exits). Takes GTK's
// own options out of the command line.
namespace gtk {

std::unique_ptr<backend::Backend> CreateBackend(int* argc, char*** argv);

}  // namespace gtk
