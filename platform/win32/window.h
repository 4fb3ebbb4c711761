// A top-level form as a Win32 window: a WS_POPUP window painted double
// buffered by the class layer, whose non-client hit test the form answers,
// so that Windows itself drags and resizes it, and whose system commands go
// to the form before anything changes.
#pragma once

#include "platform/win32/accessible.h"
#include "platform/win32/input.h"
#include "platform/win32/native.h"

#include <vector>

namespace win32 {

class TWin32Window final : public backend::NativeWindow {
 public:
  TWin32Window(HWND Handle, const backend::TWindowParams& Params);
  ~TWin32Window() override;
  TWin32Window(const TWin32Window&) = delete;
  TWin32Window& operator=(const TWin32Window&) = delete;

  void SetTitle(const String& Title) override;
  void SetIcons(const std::vector<TPixelBuffer>& Icons) override;
  void SetBounds(const TRect& ScreenBounds) override;
  void SetBackgroundColor(TColor Color) override;
  void Show() override;
  void Hide() override;
  void SetState(TWindowState State) override;
  void Invalidate(const TRect& Area) override;
  void BeginMoveDrag(int Button, TPoint Screen, std::uint32_t Time) override;
  void BeginResizeDrag(int HitCode, int Button, TPoint Screen, std::uint32_t Time) override;
  void SetCursor(TCursor Cursor) override;
  void SetToolTip(const String& Text) override;
  void Activate() override;
  bool IsActive() const override;

  WinHWND Native() const { return FWnd; }
  TColor BackgroundColor() const { return FColor; }
  // The hint of a child window, shown by this window's tooltip control.
  void SetChildToolTip(WinHWND Child, const String& Text);
  // A rectangle of the client area, in the class layer's units, in screen
  // pixels.
  TRect ScreenRectOf(const TRect& Client) const;

 private:
  static LRESULT CALLBACK Procedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT Handle(UINT Msg, WPARAM WParam, LPARAM LParam);
  void Paint();
  void ReportPlacement();
  void ReportState(WPARAM SizeKind);
  void KeepWorkArea(MINMAXINFO& Info) const;
  WinHWND ToolTips();
  void FreeIcons();

  HWND FHandle;
  WinHWND FWnd = nullptr;
  TColor FColor = clBtnFace;
  TCursor FCursor = crDefault;
  // The off-screen surface the form paints into, as large as the client area.
  draw::TContextHolder FSurface;
  WinHWND FTips = nullptr;
  String FTipText;
  TPointerTracking FPointer;
  TRect FReportedBounds;
  // The child that had the keyboard focus when the window was deactivated.
  WinHWND FLastFocus = nullptr;
  std::vector<HICON> FIcons;
  // What assistive technology finds in the client area, made when a client
  // first asks.
  TComRef<TFormAccessible> FAccessible;
};

// The window that Parent (a native window of this backend) is.
TWin32Window& WindowOf(backend::NativeWindow& Parent);

}  // namespace win32
