// What an edit and a web view in memory share as children of a window: the
// handle and window they belong to; their bounds, visibility, enabled state,
// tooltip and accessible name as the class layer set them; their place in
// the stacking order; and the keyboard focus, which one child of the
// desktop holds at a time.
#pragma once

#include "platform/backend/backend.h"
#include "platform/headless/natives.h"
#include "platform/headless/window.h"

namespace headless {

// Native is the interface the child implements (backend::NativeEdit or
// backend::NativeWebView).
template <typename Native>
class THeadlessChild : public Native {
 public:
  THeadlessChild(const THeadlessChild&) = delete;
  THeadlessChild& operator=(const THeadlessChild&) = delete;

  void SetBounds(const TRect& ParentBounds) override { Bounds = ParentBounds; }
  void SetVisible(bool Visible) override { this->Visible = Visible; }
  void SetEnabled(bool Enabled) override { this->Enabled = Enabled; }
  void SetToolTip(const String& Text) override { ToolTip = Text; }
  void SetAccessibleName(const String& Name) override { AccessibleName = Name; }
  void BringToFront() override { ZOrder = FOwner.NextZOrder(); }
  void Focus() override { FOwner.MoveFocus(Handle); }
  // Whether the child holds the keyboard focus in an active window.
  bool Focused() const { return FOwner.Focused() == Handle && Parent.Active; }

  HWND Handle;
  THeadlessWindow& Parent;
  TRect Bounds;
  bool Visible = true;
  bool Enabled = true;
  String ToolTip;
  String AccessibleName;
  // Children made or brought to the front later stack higher.
  int ZOrder = 0;

 protected:
  THeadlessChild(THeadlessNatives& Owner, THeadlessWindow& Parent, HWND Handle)
      : Handle(Handle), Parent(Parent), ZOrder(Owner.NextZOrder()), FOwner(Owner) {}
  ~THeadlessChild() override { FOwner.DropFocus(Handle); }

  THeadlessNatives& FOwner;
};

}  // namespace headless
