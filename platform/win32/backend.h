// The native Windows backend: Win32 windows, EDIT controls, the system's web
// browser control, GDI drawing and PNG pictures decoded over zlib.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

namespace win32 {

// Makes the backend. What it stands on is set up when first needed: OLE
// when a page or a screen reader first needs it, the common controls with
// the first tooltip control.
std::unique_ptr<backend::Backend> CreateBackend();

}  // namespace win32
