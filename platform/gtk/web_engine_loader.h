// Loads the web engine module on first need and hands out its web views.
//
// The module is looked for in one place only, fixed relative to the
// program's own file: ../lib/torvane/ beside its bin/ directory, as it is
// installed (and the build tree lays out its programs the same way). Neither
// the environment nor the working directory takes part, so nothing outside
// the program's own installation can have it load other code.
#pragma once

#include <glib.h>

#include <memory>
#include <string>

#include "platform/gtk/web_engine.h"

namespace gtk {

class TWebEngineLoader {
 public:
  explicit TWebEngineLoader(std::string ModuleFile);
  ~TWebEngineLoader();
  TWebEngineLoader(const TWebEngineLoader&) = delete;
  TWebEngineLoader& operator=(const TWebEngineLoader&) = delete;

  // The module of the running program: its full path, or empty when the
  // program cannot tell where its own file is.
  static std::string ProgramModuleFile();

  // Loads the module once the events waiting now have been handled (loading
  // maps the engine's libraries and holds the loop for a moment), then lets
  // the engine prepare. A module that cannot be loaded is reported by the
  // next CreateWebView.
  void Prepare();
  // Loads the module now if that has not been tried yet. Throws
  // backend::EWebEngineUnavailable, naming the module and why, when it could
  // not be loaded, this time or an earlier one.
  std::unique_ptr<backend::NativeWebView> CreateWebView(TGtkWindow& Parent, HWND Handle);

 private:
  static gboolean LoadAndPrepare(gpointer Self);
  // The engine, loading the module on the first call; null when it failed.
  TWebEngineModule* Engine();
  void Load();

  std::string FModuleFile;
  std::unique_ptr<TWebEngineModule> FEngine;
  std::string FFailure;
  bool FLoadTried = false;
  guint FPrepareSource = 0;
};

}  // namespace gtk
