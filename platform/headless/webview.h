// A web view in memory that records the addresses it was asked to load.
#pragma once

#include <vector>

#include "platform/backend/backend.h"
#include "platform/headless/natives.h"

namespace headless {

class THeadlessWebView : public backend::NativeWebView {
 public:
  THeadlessWebView(THeadlessNatives& Owner, THeadlessWindow& Parent, HWND Handle);
  ~THeadlessWebView() override;
  void SetBounds(const TRect& ParentBounds) override { Bounds = ParentBounds; }
  void SetVisible(bool Visible) override { this->Visible = Visible; }
  void SetEnabled(bool Enabled) override { this->Enabled = Enabled; }
  void SetToolTip(const String&) override {}
  void SetAccessibleName(const String& Name) override { AccessibleName = Name; }
  void BringToFront() override;
  void SetBackgroundColor(TColor Color) override { Background = Color; }
  void LoadUri(const String& Uri) override { Loads.push_back(Uri); }
  void Focus() override;
  bool HasFocus() const;

  HWND Handle;
  THeadlessWindow& Parent;
  TRect Bounds;
  bool Visible = true;
  bool Enabled = true;
  TColor Background = clWhite;
  String AccessibleName;
  std::vector<String> Loads;
  int ZOrder = 0;

 private:
  THeadlessNatives& FOwner;
};

}  // namespace headless
