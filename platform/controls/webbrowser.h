// The embedded web view. Its native widget is made on the first Navigate, so
// start-up does not pay for the web engine. While a page loads, a thin line
// runs along the view's top edge as far as the load has come.
#pragma once

#include <memory>

#include "platform/controls/controls.h"

class TWebBrowser : public TWinControl {
 public:
  explicit TWebBrowser(TComponent* AOwner);
  ~TWebBrowser() override;

  // Starts loading URL, exactly as given, and returns at once. When the web
  // engine cannot be had, hands URL to the system's default browser and
  // throws backend::EWebEngineUnavailable saying so.
  void Navigate(const String& URL);
  // Starts the web engine in the background ahead of the first Navigate, so
  // that the first page does not wait for it; asking again does nothing more.
  static void PrepareEngine();

  // The browser's own visibility, apart from the control's: the page shows
  // while both are on. Reach the control's through TControl.
  bool Visible() const { return FBrowserVisible; }
  void SetVisible(bool Value);

  // The colour of the loading line; a system colour is resolved when the
  // line is drawn.
  TColor ProgressColor() const { return FProgressColor; }
  void SetProgressColor(TColor Value);
  // The engine reports loading the page (inbound::PageLoad). The line shows
  // from a load's start until its page first paints, or the load ends or
  // fails; it follows the estimated progress, never back within one load,
  // and a new load starts it again from the beginning.
  void NativePageLoad(TPageLoadEvent Event, double Progress);

  // The line's height, and the share of the width it has from a load's
  // start on, so that it shows before the engine's first estimate.
  static constexpr int LoadLineHeight = 2;
  static constexpr double LoadLineStart = 0.1;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void BoundsChanged(const TRect& OldBounds) override;
  void ParentHandleCreated() override {}
  backend::NativeChild* NativeChildWidget() const override { return FNative.get(); }
  void NativeFocus() override;
  bool NativeVisible() const override { return Showing() && FBrowserVisible; }

 private:
  void ShowLoadLine();

  std::unique_ptr<backend::NativeWebView> FNative;
  bool FBrowserVisible = true;
  TColor FProgressColor = clHighlight;
  // Whether a load is under way whose page has not painted, and how far it
  // has come, from 0 to 1.
  bool FLoading = false;
  double FLoadProgress = 0;
};
