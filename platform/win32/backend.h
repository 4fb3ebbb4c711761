// The native Windows backend: Win32 windows, EDIT controls, the system's web
// browser control, GDI drawing and WIC pictures.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

// Initialises COM and the common controls for this thread and makes the
// backend; null when that fails (the caller reports it and exits).
namespace win32 {

std::unique_ptr<backend::Backend> CreateBackend();

}  // namespace win32
