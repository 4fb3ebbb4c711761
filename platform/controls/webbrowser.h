// The embedded web view. Its native widget is made on the first Navigate, so
// start-up does not pay for the web engine.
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

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void ParentHandleCreated() override {}
  backend::NativeChild* NativeChildWidget() const override { return FNative.get(); }
  void NativeFocus() override;
  bool NativeVisible() const override { return Showing() && FBrowserVisible; }

 private:
  std::unique_ptr<backend::NativeWebView> FNative;
  bool FBrowserVisible = true;
};
