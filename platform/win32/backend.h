// The native Windows backend: Win32 windows, EDIT controls, the system's web
// browser control, GDI drawing and PNG pictures decoded over zlib.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

// Sets up the common controls for this thread and makes the backend. OLE
// starts later, when a page or a screen reader first needs it.
namespace win32 {

std::unique_ptr<backend::Backend> CreateBackend();

}  // namespace win32
