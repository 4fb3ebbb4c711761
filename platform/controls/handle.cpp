// A windowed control's handle: the record behind its HWND, made on demand
// after its parent's, and the native widget placed, shown and described as
// the control is.
#include "platform/controls/controls.h"

#include "platform/controls/toplevel.h"

HWND TWinControl::Handle() {
  HandleNeeded();
  return FHandle;
}

void TWinControl::HandleNeeded() {
  if (!FHandle) CreateHandle();
}

void TWinControl::CreateHandle() {
  // Creating the parent's handle below ends by notifying its children, this control among them.
  // Should that ask for this handle while FHandle is still null, the flag stops a second creation.
  if (FCreatingHandle) return;
  TFlagScope Creating(FCreatingHandle);
  if (FParent) FParent->HandleNeeded();
  FHandleRecord = std::make_unique<TWindowHandle>();
  // Set before CreateWnd runs, because overrides hand FHandle to the native widget and read its
  // Style.
  FHandle = FHandleRecord.get();
  FHandle->Control = this;
  TCreateParams Params;
  CreateParams(Params);
  FHandle->Style = Params.Style;
  FHandle->ClassStyle = Params.WindowClassStyle;
  try {
    CreateWnd();
  } catch (...) {
    // A failed CreateWnd leaves no half-made handle behind, so the next HandleNeeded starts
    // afresh.
    FHandle = nullptr;
    FHandleRecord.reset();
    throw;
  }
  UpdateNativeChild();
  // Walks a copy, so a child's reaction may add or remove controls without breaking the loop.
  for (TControl* Child : std::vector<TControl*>(FControls))
    if (auto* Windowed = dynamic_cast<TWinControl*>(Child)) Windowed->ParentHandleCreated();
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = GetWindowText();
  Params.Style = WS_CHILD | WS_CLIPSIBLINGS;
  if (Visible()) Params.Style |= WS_VISIBLE;
  if (FTabStop) Params.Style |= WS_TABSTOP;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
  Params.WindowClassStyle = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
}

void TWinControl::CreateWnd() {}

void TWinControl::DestroyWnd() {
  FHandle = nullptr;
  FHandleRecord.reset();
}

backend::NativeWindow* TWinControl::NativeWindowForChildren() {
  TTopLevelWindow* Window = TopLevelParent();
  if (!Window) return nullptr;
  // Makes the window's handle first, since its native window is null until then.
  Window->HandleNeeded();
  return Window->NativeWindowObject();
}

void TWinControl::UpdateNativeChild() {
  backend::NativeChild* Native = NativeChildWidget();
  if (!Native) return;
  TPoint Origin = Point(Left(), Top());
  // A native widget is placed relative to the top-level window, so the offsets of the containers
  // between are added up. The loop stops at the control without a parent, whose own position must
  // not count: an edit at (5, 6) in a panel at (10, 20) on a form lands at (15, 26).
  for (TWinControl* P = Parent(); P && P->Parent(); P = P->Parent()) {
    Origin.X += P->Left();
    Origin.Y += P->Top();
  }
  Native->SetBounds(Bounds(Origin.X, Origin.Y, Width(), Height()));
  Native->SetVisible(NativeVisible());
  Native->SetEnabled(Enabled());
  Native->SetToolTip(ShowHint() ? Hint() : String());
  Native->SetAccessibleName(AccessibleName());
}

void TWinControl::UpdateNativeChildren() {
  for (TControl* Child : FControls) {
    if (auto* Windowed = dynamic_cast<TWinControl*>(Child)) {
      Windowed->UpdateNativeChild();
      // Goes down even through containers without a native widget, because the widgets nested in
      // them depend on the containers' positions too.
      Windowed->UpdateNativeChildren();
    }
  }
}
