// The boundary between the GTK backend and its web engine. WebKitGTK and the
// libraries it pulls in weigh several times what the rest of the program
// does, so the engine lives in a module (gtk/webkit/) that the program loads
// the first time a page is near (web_engine_loader.h) and sees only through
// this interface; the program links nothing of WebKit. The module in turn
// links only GTK and WebKit: what it calls of the backend and the class layer
// resolves against the program that loads it.
#pragma once

#include <memory>

#include "platform/backend/backend.h"

namespace gtk {

class TGtkWindow;

class TWebEngineModule {
 public:
  virtual ~TWebEngineModule() = default;
  // Starts the engine's helper processes ahead of the first page, without
  // holding up the events waiting now.
  virtual void Prepare() = 0;
  virtual std::unique_ptr<backend::NativeWebView> CreateWebView(TGtkWindow& Parent, HWND Handle) = 0;
};

// The module's one entry point. Its name carries the program's version
// (TORVANE_WEB_ENGINE_ENTRY, set by the build), so that a module left over
// from another version is refused instead of called through an interface it
// does not share.
using TWebEngineEntry = std::unique_ptr<TWebEngineModule> (*)();

}  // namespace gtk
