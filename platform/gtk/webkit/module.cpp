// The WebKitGTK module's entry: the engine and the web view of webview.h
// behind the interface through which the backend loads them (web_engine.h).
#include <gmodule.h>

#include "platform/gtk/web_engine.h"
#include "platform/gtk/webkit/webview.h"

namespace gtk {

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

}  // namespace gtk

extern "C" G_MODULE_EXPORT std::unique_ptr<gtk::TWebEngineModule> TORVANE_WEB_ENGINE_ENTRY() {
  return std::make_unique<gtk::TWebKitEngine>();
}
