// A top-level window in memory: its bounds, state and painting, and the
// user's actions on it as tests perform them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/headless/natives.h"
#include "platform/inbound/inbound.h"

namespace headless {

// A move or resize handed over to the window manager.
struct TDragRecord {
  bool Move = true;  // false: a resize
  int HitCode = 0;
  TPoint Screen;
};

class THeadlessWindow : public backend::NativeWindow {
 public:
  THeadlessWindow(THeadlessNatives& Owner, HWND Handle);
  ~THeadlessWindow() override;

  void SetTitle(const String& Title) override { this->Title = Title; }
  void SetIcons(const std::vector<TPixelBuffer>& Icons) override { IconCount = static_cast<int>(Icons.size()); }
  void SetBounds(const TRect& ScreenBounds) override;
  void SetBackgroundColor(TColor Color) override { Background = Color; }
  void Show() override;
  void Hide() override { Shown = false; }
  void SetState(TWindowState State) override;
  void Invalidate(const TRect& Area) override;
  void BeginMoveDrag(int Button, TPoint Screen, std::uint32_t Time) override;
  void BeginResizeDrag(int HitCode, int Button, TPoint Screen, std::uint32_t Time) override;
  void SetCursor(TCursor Cursor) override { this->Cursor = Cursor; }
  void SetToolTip(const String& Text) override { ToolTip = Text; }
  void Activate() override;
  bool IsActive() const override { return Active; }

  // Paints the whole client area as the form draws it and returns the pixels:
  // Scale device pixels to a unit, as on a screen scaled by Scale.
  TPixelBuffer Render();
  // Paints only the pending damage into the kept surface; returns the area
  // in units.
  TRect PaintDamage();
  const TPixelBuffer& Surface() const { return FSurface; }

  // What a window manager would do on its own: these report back through inbound.
  void UserSetState(TWindowState State);
  void UserMoveTo(TRect Bounds);
  void UserClose();
  void Deactivate();

  // Pointer input at client coordinates.
  void MouseMove(int X, int Y, TShiftState Shift = {});
  void MouseDown(int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
  void MouseUp(int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
  void Click(int X, int Y, TMouseButton Button = mbLeft);
  // Two quick clicks as the native side reports them: a click, then the
  // second press as a double click, then its release.
  void DoubleClick(int X, int Y);
  void MouseLeave();

  HWND Handle;
  String Title;
  int IconCount = 0;
  TRect Bounds;
  // How often a placement has changed Bounds, the window's making included.
  int Moves = 0;
  TRect NormalBounds;
  TColor Background = clWhite;
  // Device pixels to a unit of the window's surface: 2 stands for a window on
  // a screen scaled by two, 1.5 for one at 144 DPI. Coordinates and bounds
  // stay in units.
  double Scale = 1;
  bool Shown = false;
  bool Active = false;
  TWindowState State = wsNormal;
  std::vector<TWindowState> StateRequests;
  TRect Damage;
  TCursor Cursor = crDefault;
  String ToolTip;
  std::vector<TDragRecord> Drags;

 private:
  // Enters a state with the bounds it brings; true when the bounds changed.
  bool TakeState(TWindowState NewState);
  void SendPointer(inbound::MouseAction Action, int X, int Y, TMouseButton Button, TShiftState Shift);
  THeadlessNatives& FOwner;
  TPixelBuffer FSurface;
  std::uint32_t FTime = 0;
};

}  // namespace headless
