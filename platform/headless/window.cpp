/*
 * Keeps a window's bounds, state and pending damage as plain fields, and paints into a pixel
 * buffer on demand. The class layer's calls change those fields, and SetState and Activate report
 * back through inbound as a window manager would. The User and mouse methods play the other side,
 * with pointer events passing through SendPointer. Fields are updated before the matching inbound
 * call, so a handler that reads the window sees the new values.
 */
#include "platform/headless/window.h"

#include "platform/base/messages.h"
#include "platform/drawing/scale.h"
#include "platform/headless/input.h"

namespace headless {

THeadlessWindow::THeadlessWindow(THeadlessNatives& Owner, HWND Handle) : Handle(Handle), FOwner(Owner) {}

// Owner must outlive the window, as its list of live windows is edited here.
THeadlessWindow::~THeadlessWindow() { THeadlessNatives::Forget(FOwner.FWindows, this); }

void THeadlessWindow::SetBounds(const TRect& ScreenBounds) {
  if (State == wsMaximized) {
    // The window manager keeps a maximised window where it is and says so,
    // as it answers a request it does not carry out.
    if (ScreenBounds != Bounds) inbound::Configure(Handle, Bounds);
    return;
  }
  if (ScreenBounds != Bounds) ++Moves;
  Bounds = ScreenBounds;
  if (State == wsNormal) NormalBounds = ScreenBounds;
}

void THeadlessWindow::Show() {
  Shown = true;
  Invalidate(Rect(0, 0, Bounds.Width(), Bounds.Height()));
}

// A maximised window fills the work area of the monitor that holds it.
bool THeadlessWindow::TakeState(TWindowState NewState) {
  // Saved only on leaving wsNormal, so going from maximised to minimised and then to normal still
  // brings back the bounds from before maximising.
  if (State == wsNormal) NormalBounds = Bounds;
  State = NewState;
  if (NewState == wsMaximized) {
    Bounds = backend::Current().WorkArea(this);
    return true;
  }
  if (NewState == wsNormal) {
    Bounds = NormalBounds;
    return true;
  }
  return false;
}

// A requested change is reported as the window manager would: the new state,
// then the new bounds.
void THeadlessWindow::SetState(TWindowState NewState) {
  // Logged before the equality test, so a request for the current state is recorded too, though
  // nothing is reported.
  StateRequests.push_back(NewState);
  if (NewState == State) return;
  bool Moved = TakeState(NewState);
  inbound::WindowState(Handle, NewState);
  if (Moved) inbound::Configure(Handle, Bounds);
}

void THeadlessWindow::Invalidate(const TRect& Area) {
  // Damage is one rectangle: 0,0,10,10 and 50,50,60,60 pend as 0,0,60,60.
  Damage = UnionRect(Damage, IntersectRect(Area, Rect(0, 0, Bounds.Width(), Bounds.Height())));
}

void THeadlessWindow::BeginMoveDrag(int, TPoint Screen, std::uint32_t) {
  Drags.push_back(TDragRecord{true, 0, Screen});
}

void THeadlessWindow::BeginResizeDrag(int HitCode, int, TPoint Screen, std::uint32_t) {
  Drags.push_back(TDragRecord{false, HitCode, Screen});
}

void THeadlessWindow::Activate() {
  if (Active) return;
  Active = true;
  inbound::WindowActive(Handle, true);
}

void THeadlessWindow::Deactivate() {
  if (!Active) return;
  Active = false;
  inbound::WindowActive(Handle, false);
}

TPixelBuffer THeadlessWindow::Render() {
  FSurface = TPixelBuffer{};
  // At Scale 1.5, a window 100 units wide gets 150 device pixels.
  FSurface.Width = draw::ToDevice(Bounds.Width(), Scale);
  FSurface.Height = draw::ToDevice(Bounds.Height(), Scale);
  FSurface.Pixels.assign(static_cast<size_t>(FSurface.Width) * FSurface.Height, 0);
  {
    const draw::TContextHolder DC(draw::CreateBufferContext(FSurface, Scale));
    inbound::Expose(Handle, DC.get(), Rect(0, 0, Bounds.Width(), Bounds.Height()));
  }
  // Cleared after painting, so damage a handler adds during a full paint is dropped with the rest.
  Damage = TRect{};
  return FSurface;
}

TRect THeadlessWindow::PaintDamage() {
  // Before the first paint, or after a change of size or Scale, the kept surface doesn't fit and
  // everything is painted anew.
  if (FSurface.Width != draw::ToDevice(Bounds.Width(), Scale) ||
      FSurface.Height != draw::ToDevice(Bounds.Height(), Scale)) {
    Render();
    return Rect(0, 0, Bounds.Width(), Bounds.Height());
  }
  TRect Area = Damage;
  // Cleared before Expose, so an Invalidate made while painting stays pending for the next call.
  Damage = TRect{};
  if (Area.IsEmpty()) return Area;
  const draw::TContextHolder DC(draw::CreateBufferContext(FSurface, Scale));
  inbound::Expose(Handle, DC.get(), Area);
  return Area;
}

// A change of the user's comes with its bounds first, then the state.
void THeadlessWindow::UserSetState(TWindowState NewState) {
  if (NewState == State) return;
  if (TakeState(NewState)) inbound::Configure(Handle, Bounds);
  inbound::WindowState(Handle, NewState);
}

void THeadlessWindow::UserMoveTo(TRect NewBounds) {
  // Unlike SetBounds, this applies even when maximised and leaves Moves alone.
  Bounds = NewBounds;
  if (State == wsNormal) NormalBounds = NewBounds;
  inbound::Configure(Handle, NewBounds);
}

void THeadlessWindow::UserClose() { inbound::CloseRequest(Handle); }

void THeadlessWindow::SendPointer(inbound::MouseAction Action, int X, int Y, TMouseButton Button, TShiftState Shift) {
  // With Bounds.Left at 100, X 5 gives screen 105. The time stamp rises by one per event.
  SendMouse(Handle, Action, Point(X, Y), Button, Shift, Point(Bounds.Left + X, Bounds.Top + Y), ++FTime);
}

void THeadlessWindow::MouseMove(int X, int Y, TShiftState Shift) {
  SendPointer(inbound::MouseAction::Move, X, Y, mbLeft, Shift);
}

void THeadlessWindow::MouseDown(int X, int Y, TMouseButton Button, TShiftState Shift) {
  // A press carries its own button in the shift state; a release doesn't, as the button is up by
  // then.
  SendPointer(inbound::MouseAction::Down, X, Y, Button, Shift + HeldButton(Button));
}

void THeadlessWindow::MouseUp(int X, int Y, TMouseButton Button, TShiftState Shift) {
  SendPointer(inbound::MouseAction::Up, X, Y, Button, Shift);
}

void THeadlessWindow::Click(int X, int Y, TMouseButton Button) {
  MouseMove(X, Y);
  MouseDown(X, Y, Button);
  MouseUp(X, Y, Button);
}

void THeadlessWindow::DoubleClick(int X, int Y) {
  // Handlers see Move, Down, Up, DoubleClick, Up.
  Click(X, Y);
  SendPointer(inbound::MouseAction::DoubleClick, X, Y, mbLeft, HeldButton(mbLeft));
  MouseUp(X, Y);
}

void THeadlessWindow::MouseLeave() { SendPointer(inbound::MouseAction::Leave, -1, -1, mbLeft, {}); }

}  // namespace headless
