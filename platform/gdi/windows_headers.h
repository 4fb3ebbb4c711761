// Windows' own headers, for the code of the Windows build that also sees the
// class layer. The class layer names its handles, messages and colour macros
// after Windows' (HWND, HDC, WM_SIZE, RGB, ...), so its headers come first,
// and Windows' headers follow with their two handle types renamed to WinHWND
// and WinHDC. The macros Windows then defines for constants the class layer
// declared (WM_*, VK_*, HT*, SC_*, DT_*, RGB, ...) carry the same values.
//
// A file includes the class layer's headers it needs first, then this one,
// then standard headers; no Windows header is included anywhere else, since
// every Windows declaration must be read while the names are swapped. This
// header itself brings only the headers beneath gdi/ that declare such names;
// a file of a folder above (the backend's, with backend.h and inbound.h)
// includes the rest of what it uses before it.
#pragma once

#include "platform/base/colors.h"
#include "platform/base/components.h"
#include "platform/base/messages.h"
#include "platform/drawing/drawing.h"

#define HWND WinHWND
#define HDC WinHDC
#include <windows.h>
#include <commctrl.h>
#include <imm.h>
#include <ole2.h>
#include <shellapi.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <mshtml.h>
#include <oleacc.h>
#include <shellscalingapi.h>
#undef HWND
#undef HDC

// Windows' A/W switches whose names the class layer uses for its own members
// and functions; the Windows calls are made by their W names.
#undef CreateWindow
#undef TextOut
#undef GetWindowText
#undef SetWindowText
#undef MessageBox
