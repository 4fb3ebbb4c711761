// The WebKitGTK module's entry: the engine and the web view of gtk_webview.h
// behind the interface through which the backend loads them (web_engine.h).
#include <gmodule.h>

#include "platform/gtk/web_engine.h"
#include "platform/gtk/webkit/gtk_webview.h"

namespace gtkbackend {

namespace {

class TWebKitEngine final : public TWebEngineModule {
 public:
  void Prepare() override { FEngine.Prepare(); }

  std::unique_ptr<backend::NativeWebView> CreateWebView(TGtkWindow& Parent, HWND Handle) override {
    return std::make_unique<TGtkWebView>(Parent, Handle, FEngine.TakeView(), backend::Current());
  }

 private:
  TWebEngine FEngine;
};

}  // namespace

}  // namespace gtkbackend

extern "C" G_MODULE_EXPORT std::unique_ptr<gtkbackend::TWebEngineModule> TORVANE_WEB_ENGINE_ENTRY() {
  return std::make_unique<gtkbackend::TWebKitEngine>();
}
