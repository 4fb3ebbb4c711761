// What the Win32 backend's files share: Windows' headers, read as
// platform/gdi/windows_headers.h explains, and the conversions between
// Windows' terms and the class layer's.
//
// A window and a drawing context have two names here, one for each side,
// and each name keeps its meaning: HWND is the class layer's handle of a
// control, WinHWND a window of Windows'; HDC is the class layer's drawing
// context (platform/gdi/context.h), WinHDC a device context of GDI's.
#pragma once

#include "platform/backend/backend.h"
#include "platform/backend/callback.h"
#include "platform/inbound/inbound.h"

#include "platform/gdi/windows_headers.h"

#include <string>

namespace win32 {

inline const wchar_t* Wide(const String& Text) { return reinterpret_cast<const wchar_t*>(Text.c_str()); }
inline RECT ToRect(const TRect& R) { return RECT{R.Left, R.Top, R.Right, R.Bottom}; }
inline TRect FromRect(const RECT& R) { return Rect(R.left, R.top, R.right, R.bottom); }
inline POINT ToPoint(TPoint P) { return POINT{P.X, P.Y}; }

HINSTANCE Instance();

// One of Windows' own libraries that the program needs only now and then,
// loaded when first needed, so that a run that never needs it never loads
// it. Only the system folder is searched: a file of the same name beside the
// program is never loaded in its place. Null when it is missing.
inline HMODULE SystemLibrary(const wchar_t* Name) {
  return LoadLibraryExW(Name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

// A function of a loaded library; null when the library (null too) has none.
template <typename T>
T LibraryFunction(HMODULE Module, const char* Name) {
  return Module ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(Module, Name))) : nullptr;
}

// OLE's services on the program's thread, a single-threaded apartment, as
// the browser control, the objects handed to assistive technology and the
// shell's handlers want them: started the first time one of them is needed,
// so that a run that never shows a page and meets no screen reader starts
// none of it. False when they cannot be started.
bool StartOle();

// A notification a window gets about one of its child controls (the colours
// of an edit, an edit's change) goes back to that child as this message plus
// the notification's own, so that each control answers for itself and the
// window needs to know no control's class.
constexpr UINT ReflectedMessage = WM_APP + 0x100;

}  // namespace win32
