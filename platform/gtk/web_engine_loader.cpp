#include "platform/gtk/web_engine_loader.h"

#include <gmodule.h>

#include <utility>

namespace gtk {

TWebEngineLoader::TWebEngineLoader(std::string ModuleFile) : FModuleFile(std::move(ModuleFile)) {}

TWebEngineLoader::~TWebEngineLoader() {
  if (FPrepareSource) g_source_remove(FPrepareSource);
}

std::string TWebEngineLoader::ProgramModuleFile() {
  // The kernel's link names the program's file with every symbolic link
  // resolved, whatever name it was started by.
  gchar* Program = g_file_read_link("/proc/self/exe", nullptr);
  if (!Program) return std::string();
  gchar* Directory = g_path_get_dirname(Program);
  gchar* Joined = g_build_filename(Directory, TORVANE_MODULE_RELATIVE_DIR, TORVANE_WEB_ENGINE_MODULE, nullptr);
  gchar* File = g_canonicalize_filename(Joined, nullptr);
  std::string Result = File;
  g_free(File);
  g_free(Joined);
  g_free(Directory);
  g_free(Program);
  return Result;
}

void TWebEngineLoader::Prepare() {
  if (FEngine) {
    FEngine->Prepare();
    return;
  }
  if (FLoadTried || FPrepareSource) return;
  FPrepareSource = g_idle_add_full(G_PRIORITY_LOW, &LoadAndPrepare, this, nullptr);
}

gboolean TWebEngineLoader::LoadAndPrepare(gpointer Self) {
  auto* Loader = static_cast<TWebEngineLoader*>(Self);
  Loader->FPrepareSource = 0;
  if (TWebEngineModule* Engine = Loader->Engine()) Engine->Prepare();
  return G_SOURCE_REMOVE;
}

std::unique_ptr<backend::NativeWebView> TWebEngineLoader::CreateWebView(TGtkWindow& Parent, HWND Handle) {
  if (FPrepareSource) {
    g_source_remove(FPrepareSource);
    FPrepareSource = 0;
  }
  TWebEngineModule* Loaded = Engine();
  if (!Loaded) throw backend::EWebEngineUnavailable(FromUtf8(FFailure));
  return Loaded->CreateWebView(Parent, Handle);
}

TWebEngineModule* TWebEngineLoader::Engine() {
  if (!FLoadTried) {
    FLoadTried = true;
    Load();
    if (!FEngine) g_printerr("torvane: %s\n", FFailure.c_str());
  }
  return FEngine.get();
}

void TWebEngineLoader::Load() {
  // An empty name would open the program itself.
  if (FModuleFile.empty()) {
    FFailure = "the web engine module could not be found: the program cannot tell where its own file is";
    return;
  }
  // Every symbol is bound now, so that a module that does not fit this
  // program fails here, with a message, rather than later in a call.
  GModule* Module = g_module_open(FModuleFile.c_str(), G_MODULE_BIND_LOCAL);
  if (!Module) {
    // The loader's reason begins with the file's name, which the message
    // names already.
    std::string Reason = g_module_error();
    if (Reason.starts_with(FModuleFile + ": ")) Reason.erase(0, FModuleFile.size() + 2);
    FFailure = "the web engine module " + FModuleFile + " could not be loaded: " + Reason;
    return;
  }
  gpointer Entry = nullptr;
  if (!g_module_symbol(Module, TORVANE_WEB_ENGINE_ENTRY_NAME, &Entry) || !Entry) {
    FFailure = "the web engine module " + FModuleFile + " does not belong to this version of the program (it has no " +
               TORVANE_WEB_ENGINE_ENTRY_NAME + ")";
    g_module_close(Module);
    return;
  }
  // The engine's libraries start threads and register types that cannot be
  // taken back; the module stays for the rest of the run.
  g_module_make_resident(Module);
  FEngine = reinterpret_cast<TWebEngineEntry>(Entry)();
}

}  // namespace gtk
