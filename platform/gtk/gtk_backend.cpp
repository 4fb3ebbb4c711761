#include "platform/gtk/gtk_backend.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <utility>

#include "platform/gtk/gtk_edit.h"
#include "platform/gtk/gtk_input.h"
#include "platform/gtk/gtk_webview.h"
#include "platform/gtk/gtk_window.h"
#include "platform/base/messages.h"
#include "platform/png/pngimage.h"

namespace gtkbackend {

namespace {

class TGtkTimer final : public backend::NativeTimer {
 public:
  TGtkTimer(unsigned Interval, std::function<void()> Tick)
      : FTick(std::move(Tick)), FSource(g_timeout_add(Interval, &Fire, this)) {}
  ~TGtkTimer() override { g_source_remove(FSource); }
  TGtkTimer(const TGtkTimer&) = delete;
  TGtkTimer& operator=(const TGtkTimer&) = delete;

 private:
  static gboolean Fire(gpointer Self) {
    // The tick may destroy this timer; the source stays valid until it returns.
    Guarded("timer", [&] { static_cast<TGtkTimer*>(Self)->FTick(); });
    return G_SOURCE_CONTINUE;
  }

  std::function<void()> FTick;
  guint FSource;
};

TGtkWindow& GtkWindowOf(backend::NativeWindow& Window) { return dynamic_cast<TGtkWindow&>(Window); }

GdkRectangle MonitorGeometry(GdkMonitor* Monitor) {
  GdkRectangle Geometry{0, 0, 0, 0};
  if (Monitor) gdk_monitor_get_geometry(Monitor, &Geometry);
  return Geometry;
}

class TGtkBackend final : public backend::Backend {
 public:
  std::unique_ptr<backend::NativeWindow> CreateWindow(HWND Handle) override {
    return std::make_unique<TGtkWindow>(Handle);
  }

  std::unique_ptr<backend::NativeEdit> CreateEdit(backend::NativeWindow& Parent, HWND Handle) override {
    return std::make_unique<TGtkEdit>(GtkWindowOf(Parent), Handle);
  }

  std::unique_ptr<backend::NativeWebView> CreateWebView(backend::NativeWindow& Parent, HWND Handle) override {
    return std::make_unique<TGtkWebView>(GtkWindowOf(Parent), Handle, FWebEngine.TakeView());
  }

  void PrepareWebEngine() override { FWebEngine.Prepare(); }

  std::unique_ptr<backend::NativeTimer> CreateTimer(unsigned Interval, std::function<void()> Tick) override {
    return std::make_unique<TGtkTimer>(Interval, std::move(Tick));
  }

  int ShowMessageBox(backend::NativeWindow* Owner, const String& Text, const String& Caption,
                     unsigned Type) override {
    GtkWindow* Parent = Owner ? GtkWindowOf(*Owner).Window() : nullptr;
    const GtkMessageType Kind = (Type & MB_ICONERROR) ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER;
    // The text goes in as an argument, never as a format or markup.
    GtkWidget* Dialog = gtk_message_dialog_new(Parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), Kind,
                                               GTK_BUTTONS_OK, "%s", ToUtf8(Text).c_str());
    gtk_window_set_title(GTK_WINDOW(Dialog), ToUtf8(Caption).c_str());
    gtk_window_set_position(GTK_WINDOW(Dialog), Parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(Dialog));
    gtk_widget_destroy(Dialog);
    return IDOK;
  }

  bool OpenUri(const String& Uri) override {
    GError* Error = nullptr;
    const bool Opened = g_app_info_launch_default_for_uri(ToUtf8(Uri).c_str(), nullptr, &Error);
    if (Error) g_error_free(Error);
    return Opened;
  }

  TSize ScreenSize() const override {
    GdkDisplay* Display = gdk_display_get_default();
    GdkMonitor* Primary = gdk_display_get_primary_monitor(Display);
    if (!Primary && gdk_display_get_n_monitors(Display) > 0) Primary = gdk_display_get_monitor(Display, 0);
    const GdkRectangle Geometry = MonitorGeometry(Primary);
    return TSize{Geometry.width, Geometry.height};
  }

  TRect VirtualDesktop() const override {
    GdkDisplay* Display = gdk_display_get_default();
    TRect Desktop;
    for (int I = 0; I < gdk_display_get_n_monitors(Display); ++I) {
      const GdkRectangle G = MonitorGeometry(gdk_display_get_monitor(Display, I));
      const TRect R = Bounds(G.x, G.y, G.width, G.height);
      Desktop = I == 0 ? R : UnionRect(Desktop, R);
    }
    return Desktop;
  }

  void Run() override {
    if (FQuitAsked) return;
    gtk_main();
  }

  void Quit() override {
    // A quit asked for before the loop runs ends it as soon as it starts.
    if (gtk_main_level() > 0)
      gtk_main_quit();
    else
      FQuitAsked = true;
  }

 private:
  TWebEngine FWebEngine;
  bool FQuitAsked = false;
};

}  // namespace

}  // namespace gtkbackend

std::unique_ptr<backend::Backend> CreateGtkBackend(int* argc, char*** argv) {
  // X11 first: there the window goes where the class layer puts it, and on a
  // Wayland desktop GTK reaches X11 through XWayland. Where there is no X11
  // at all, Wayland serves; the compositor then places the window itself.
  gdk_set_allowed_backends("x11,wayland");
  // GTK 3 paints a window that holds GL content through GL, and then paints
  // a native edit's own small repaints over the web view that covers it; it
  // also costs a GL start-up (a third of a second in software) before the
  // first frame and leaves a shader cache on disk. The window and the web view
  // draw with cairo instead. An explicit GDK_GL setting of the user wins.
  g_setenv("GDK_GL", "disable", FALSE);
  // The tool writes no files; the web process would otherwise leave Mesa's
  // shader cache in the user's cache directory.
  g_setenv("MESA_SHADER_CACHE_DISABLE", "true", FALSE);
  if (!gtk_init_check(argc, argv)) return nullptr;
  RegisterPngFormat();
  return std::make_unique<gtkbackend::TGtkBackend>();
}
