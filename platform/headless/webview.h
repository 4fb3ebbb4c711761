// A web view in memory that records the addresses it was asked to load.
#pragma once

#include <vector>

#include "platform/backend/backend.h"
#include "platform/headless/child.h"
#include "platform/headless/natives.h"

namespace headless {

class THeadlessWebView : public THeadlessChild<backend::NativeWebView> {
 public:
  THeadlessWebView(THeadlessNatives& Owner, THeadlessWindow& Parent, HWND Handle);
  ~THeadlessWebView() override;

  void SetBackgroundColor(TColor Color) override { Background = Color; }
  void LoadUri(const String& Uri) override { Loads.push_back(Uri); }
  bool HasFocus() const { return Focused(); }

  TColor Background = clWhite;
  std::vector<String> Loads;
};

}  // namespace headless
