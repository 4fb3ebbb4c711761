// A top-level form as a Win32 window with a frame Windows knows (a caption,
// the window menu, the minimise box and, where the form offers resizing, a
// sizing border and the maximise box), all of whose frame WM_NCCALCSIZE
// takes away, so that the form paints every pixel and Windows still snaps,
// animates and maximises it to the work area. The form's non-client hit
// test moves and sizes it; its system commands go to the form before
// anything changes. The form is laid out in units and drawn at the window's
// DPI, which WM_DPICHANGED follows from monitor to monitor.
#pragma once

#include "platform/drawing/scale.h"
#include "platform/win32/accessible.h"
#include "platform/win32/input.h"
#include "platform/win32/native.h"

#include <utility>
#include <vector>

namespace win32 {

// A child window placed in units, which takes new device pixels when its
// window's scale changes.
class TScaledChild {
 public:
  virtual void ScaleChanged() = 0;

 protected:
  ~TScaledChild() = default;
};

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
  // Device pixels to a unit of the form's layout: the window's DPI / 96.
  double Scale() const { return draw::ScaleOfDpi(FDpi); }
  // A rectangle of the client area in units as screen device pixels.
  TRect ScreenRectOf(const TRect& Client) const;
  // How points of this window go to the class layer's units.
  TUnitMapping Units() const;
  // The hint of a child window, shown by this window's tooltip control.
  void SetChildToolTip(WinHWND Child, const String& Text);
  // The children placed in the window hear of a change of its scale.
  void AddChild(TScaledChild& Child);
  void RemoveChild(TScaledChild& Child);

  // The style words the window has for Style (the form's, WS_* and CS_*
  // aside from the frame's) when the form offers resizing or not.
  static DWORD FrameStyle(DWORD Style, bool Sizeable);
  // A window's client rectangle for WM_NCCALCSIZE: the whole window, less
  // what of it lies beyond the work area of its monitor when maximised.
  static RECT ClientRectFor(const RECT& Window, bool Maximized);
  // The window rectangle in device pixels for bounds in units at Scale: the
  // corner and the size each mapped, so that 381 x 179 units at 1.5 are
  // 572 x 269 pixels wherever the window stands.
  static TRect DeviceBoundsOf(const TRect& Units, double Scale);
  // The bounds in units that a window rectangle in device pixels stands for.
  static TRect UnitBoundsOf(const TRect& Device, double Scale);
  // The DPI of the primary monitor, where forms are made and centred.
  static UINT PrimaryDpi();

 private:
  // The device pixels the window takes for bounds in units, at its scale.
  TRect WindowPixelsOf(const TRect& Units) const;
  static LRESULT CALLBACK Procedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT Handle(UINT Msg, WPARAM WParam, LPARAM LParam);
  void Paint();
  void ReportPlacement();
  void ReportState(WPARAM SizeKind);
  // Gives the window the frame styles of what the form offers now, or of a
  // window that is to be maximised.
  void UpdateFrame(bool Maximizing = false);
  // Whether the form answers its hit test with a sizing code at its corner.
  bool OffersResizing() const;
  void DpiChanged(UINT Dpi, const RECT& Suggested);
  // A maximised window takes the work area of its monitor and no more.
  void KeepWorkArea(MINMAXINFO& Info) const;
  // The screen point in device pixels of a point in units.
  POINT DevicePoint(TPoint Screen) const;
  TPointerTarget Pointer() const;
  WinHWND ToolTips();
  void AddToolTip(WinHWND Child, const String& Text);
  // Makes the tooltip control as the pointer first comes over the window
  // (Under, the window under it), with the hints asked for until then, and
  // hands it the pointer's place, so that a hint shows there without
  // another move.
  void MakeToolTips(WinHWND Under);
  void FreeIcons();

  HWND FHandle;
  WinHWND FWnd = nullptr;
  UINT FDpi = 96;
  TColor FColor = clBtnFace;
  TCursor FCursor = crDefault;
  // The off-screen surface the form paints into, as large as the client area.
  draw::TContextHolder FSurface;
  WinHWND FTips = nullptr;
  String FTipText;
  // The tooltip control, and the common controls it comes from, are made
  // the first time the pointer comes over the window: a hint shows only
  // where the pointer rests, and loading the controls right after the first
  // frame held the program's message loop for tens of milliseconds under
  // Wine, which takes the X focus for the window only from that loop (keys
  // typed meanwhile went to the window that had the focus). The hints set
  // before then wait here, by child.
  bool FPointerCame = false;
  std::vector<std::pair<WinHWND, String>> FPendingTips;
  TPointerTracking FPointer;
  // The title the window has, as the class layer last set it.
  String FTitle;
  // The client area's bounds on the screen in units, as the class layer set
  // them or as they were last worked out, and the device pixels they stand
  // for, so that bounds the class layer set come back as it set them at any
  // scale; and the bounds last reported.
  TRect FBounds;
  TRect FBoundsDevice;
  TRect FReported;
  // The child that had the keyboard focus when the window was deactivated.
  WinHWND FLastFocus = nullptr;
  std::vector<HICON> FIcons;
  std::vector<TScaledChild*> FChildren;
  // What assistive technology finds in the client area, made when a client
  // first asks.
  TComRef<TFormAccessible> FAccessible;
};

// The window that Parent (a native window of this backend) is.
TWin32Window& WindowOf(backend::NativeWindow& Parent);

}  // namespace win32
