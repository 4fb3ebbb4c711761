#include "platform/gtk/webkit/sandbox.h"

#include <glib/gstdio.h>
#include <unistd.h>

#include <string>

namespace gtk {

namespace {

// Whether bubblewrap can make the namespaces WebKit asks it for, tried once
// with a program that does nothing. WebKit itself gives up the whole program
// when the sandbox of a web process fails to start, so this is asked first.
bool SandboxCanStart(std::string& Reason) {
  for (const char* Program : {"bwrap", "xdg-dbus-proxy"}) {
    gchar* Path = g_find_program_in_path(Program);
    const bool Found = Path != nullptr;
    g_free(Path);
    if (!Found) {
      Reason = std::string(Program) + " is not installed";
      return false;
    }
  }
  const gchar* Argv[] = {"bwrap",
                         "--ro-bind",
                         "/",
                         "/",
                         "--dev",
                         "/dev",
                         "--proc",
                         "/proc",
                         "--unshare-pid",
                         "--unshare-uts",
                         "--unshare-net",
                         "--die-with-parent",
                         "true",
                         nullptr};
  gchar* Errors = nullptr;
  gint Status = 0;
  GError* Error = nullptr;
  const bool Ran = g_spawn_sync(nullptr, const_cast<gchar**>(Argv), nullptr,
                                static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL), nullptr,
                                nullptr, nullptr, &Errors, &Status, &Error);
  if (!Ran) {
    Reason = Error->message;
    g_error_free(Error);
  } else if (!g_spawn_check_wait_status(Status, nullptr)) {
    Reason = Errors && *Errors ? g_strchomp(Errors) : "bwrap failed";
  }
  g_free(Errors);
  return Reason.empty();
}

}  // namespace

void EnableWebSandbox(WebKitWebContext* Context) {
  static bool Told = false;
  std::string Reason;
  if (SandboxCanStart(Reason)) {
    webkit_web_context_set_sandbox_enabled(Context, TRUE);
    return;
  }
  if (Told) return;
  Told = true;
  g_printerr("Web pages are shown without their sandbox: it cannot start on this machine (%s).\n", Reason.c_str());
}

void ForgetWebSandboxes() {
  // WebKit names each sandbox's directory webkit-<its own pid>-<a count>.
  gchar* Infos = g_build_filename(g_get_user_runtime_dir(), ".flatpak", nullptr);
  const std::string Prefix = "webkit-" + std::to_string(getpid()) + "-";
  if (GDir* Dir = g_dir_open(Infos, 0, nullptr)) {
    while (const gchar* Name = g_dir_read_name(Dir)) {
      if (!g_str_has_prefix(Name, Prefix.c_str())) continue;
      gchar* Sandbox = g_build_filename(Infos, Name, nullptr);
      gchar* Info = g_build_filename(Sandbox, "bwrapinfo.json", nullptr);
      g_remove(Info);
      g_rmdir(Sandbox);
      g_free(Info);
      g_free(Sandbox);
    }
    g_dir_close(Dir);
  }
  g_rmdir(Infos);
  g_free(Infos);
}

}  // namespace gtk
