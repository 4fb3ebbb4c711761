// A web view in memory that records the addresses it was asked to load and
// the loading line it was asked to draw; a test plays its engine's reports
// of a load.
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
  void SetLoadLine(const TRect& Line, TColor Color) override {
    LoadLine = Line;
    LoadLineColor = Color;
  }
  bool HasFocus() const { return Focused(); }

  // The engine reports loading the page, as a real one does through inbound.
  void ReportLoad(TPageLoadEvent Event, double Progress = 0);

  TColor Background = clWhite;
  std::vector<String> Loads;
  TRect LoadLine;
  TColor LoadLineColor = clNone;
};

}  // namespace headless
