// The Win32-style calls the upper layers make, over the class layer's own
// handles: HWND is a TWindowHandle, HDC a drawing context, HBRUSH a solid brush.
#pragma once

#include <cstdint>

#include "platform/base/colors.h"
#include "platform/controls/controls.h"
#include "platform/drawing/drawing.h"
#include "platform/base/messages.h"

struct TBrushHandle {
  TColor Color = 0;
};
using HBRUSH = TBrushHandle*;
using HRGN = void*;
using HINSTANCE = std::intptr_t;

// Modal; returns the button that closed the box (IDOK).
int MessageBoxW(HWND hWnd, const char16_t* Text, const char16_t* Caption, Cardinal Type);
bool PtInRect(const TRect* Rect, TPoint P);
// True while the window is maximised or a maximise has been asked for.
bool IsZoomed(HWND hWnd);
Cardinal GetClassLongW(HWND hWnd, int Index);
Cardinal SetClassLongW(HWND hWnd, int Index, Cardinal NewLong);
Cardinal GetWindowLongW(HWND hWnd, int Index);
Cardinal SetWindowLongW(HWND hWnd, int Index, Cardinal NewLong);
// A context for the whole window, frame included; give it back with ReleaseDC.
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC DC);
HBRUSH CreateSolidBrush(TColor Color);
bool DeleteObject(HBRUSH Brush);
int FrameRect(HDC DC, const TRect* Rect, HBRUSH Brush);
bool RedrawWindow(HWND hWnd, const TRect* Update, HRGN Region, Cardinal Flags);
// Opens File with the system's default handler for it; no shell is involved.
// Returns a value above 32 on success.
HINSTANCE ShellExecuteW(HWND hWnd, const char16_t* Operation, const char16_t* File, const char16_t* Parameters,
                        const char16_t* Directory, int ShowCmd);
