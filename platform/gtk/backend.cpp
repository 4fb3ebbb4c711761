#include "platform/gtk/backend.h"

#include <fontconfig/fontconfig.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <csignal>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/callback.h"
#include "platform/gtk/edit.h"
#include "platform/gtk/window.h"
#include "platform/gtk/web_engine_loader.h"
#include "platform/base/messages.h"
#include "platform/png/pngimage.h"

namespace gtk {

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
    backend::RunCallback("timer", [&] { static_cast<TGtkTimer*>(Self)->FTick(); });
    return G_SOURCE_CONTINUE;
  }

  std::function<void()> FTick;
  guint FSource;
};

TGtkWindow& GtkWindowOf(backend::NativeWindow& Window) { return dynamic_cast<TGtkWindow&>(Window); }

// The environment variables the tool set for its own process and the web
// engine's processes. They are the tool's switches, not the user's: the
// programs it launches for the user get the environment without them.
std::vector<const char*>& OwnVariables() {
  static std::vector<const char*> Names;
  return Names;
}

// Sets a variable for the tool's own processes, unless the user set it: the
// user's own setting wins, and is passed on.
void SetOwnVariable(const char* Name, const char* Value) {
  if (g_getenv(Name)) return;
  g_setenv(Name, Value, TRUE);
  OwnVariables().push_back(Name);
}

// GDK's GL is off (see gtk::CreateBackend), and the web view composites in
// software by setting; WebKit still tries GL once for the window and warns
// that it could not. That one expected warning is dropped; every other
// message goes out as GLib would write it.
GLogWriterOutput WriteLog(GLogLevelFlags Level, const GLogField* Fields, gsize Count, gpointer Data) {
  constexpr std::string_view Expected = "Disabled hardware acceleration because GTK failed to initialize GL";
  for (gsize I = 0; I < Count; ++I) {
    if (std::string_view(Fields[I].key) != "MESSAGE" || Fields[I].length >= 0) continue;
    if (std::string_view(static_cast<const char*>(Fields[I].value)).starts_with(Expected)) return G_LOG_WRITER_HANDLED;
  }
  return g_log_writer_default(Level, Fields, Count, Data);
}

GdkRectangle MonitorGeometry(GdkMonitor* Monitor) {
  GdkRectangle Geometry{0, 0, 0, 0};
  if (Monitor) gdk_monitor_get_geometry(Monitor, &Geometry);
  return Geometry;
}

GdkMonitor* PrimaryMonitor(GdkDisplay* Display) {
  GdkMonitor* Primary = gdk_display_get_primary_monitor(Display);
  if (!Primary && gdk_display_get_n_monitors(Display) > 0) Primary = gdk_display_get_monitor(Display, 0);
  return Primary;
}

class TGtkBackend final : public backend::Backend {
 public:
  // A request to end (SIGTERM, as at the end of a desktop session) ends the
  // loop, and the program finishes as after its close button: the web
  // engine cleans up after itself and nothing is left behind.
  TGtkBackend() : FTerminate(g_unix_signal_add(SIGTERM, &Terminate, this)) {}
  ~TGtkBackend() override { g_source_remove(FTerminate); }
  TGtkBackend(const TGtkBackend&) = delete;
  TGtkBackend& operator=(const TGtkBackend&) = delete;

  std::unique_ptr<backend::NativeWindow> CreateWindow(HWND Handle, const backend::TWindowParams& Params) override {
    auto Window = std::make_unique<TGtkWindow>(Handle);
    Window->SetTitle(Params.Title);
    Window->SetBounds(Params.Bounds);
    return Window;
  }

  std::unique_ptr<backend::NativeEdit> CreateEdit(backend::NativeWindow& Parent, HWND Handle,
                                                  const TFontData& Font) override {
    return std::make_unique<TGtkEdit>(GtkWindowOf(Parent), Handle, Font);
  }

  std::unique_ptr<backend::NativeWebView> CreateWebView(backend::NativeWindow& Parent, HWND Handle) override {
    return FWebEngine.CreateWebView(GtkWindowOf(Parent), Handle);
  }

  void PrepareWebEngine() override { FWebEngine.Prepare(); }

  std::unique_ptr<backend::NativeTimer> CreateTimer(unsigned Interval, std::function<void()> Tick) override {
    return std::make_unique<TGtkTimer>(Interval, std::move(Tick));
  }

  int ShowMessageBox(backend::NativeWindow* Owner, const String& Text, const String& Caption, unsigned Type) override {
    GtkWindow* Parent = Owner ? GtkWindowOf(*Owner).Window() : nullptr;
    const GtkMessageType Kind = (Type & MB_ICONERROR) ? GTK_MESSAGE_ERROR : GTK_MESSAGE_OTHER;
    // The text goes in as an argument, never as a format or markup.
    GtkWidget* Dialog =
        gtk_message_dialog_new(Parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                               Kind, GTK_BUTTONS_OK, "%s", ToUtf8(Text).c_str());
    gtk_window_set_title(GTK_WINDOW(Dialog), ToUtf8(Caption).c_str());
    gtk_window_set_position(GTK_WINDOW(Dialog), Parent ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_dialog_run(GTK_DIALOG(Dialog));
    gtk_widget_destroy(Dialog);
    return IDOK;
  }

  bool OpenUri(const String& Uri) override {
    // The display's launch context also gives the handler the display and a
    // start-up notification.
    GAppLaunchContext* Context = G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(gdk_display_get_default()));
    for (const char* Name : OwnVariables()) g_app_launch_context_unsetenv(Context, Name);
    GError* Error = nullptr;
    const bool Opened = g_app_info_launch_default_for_uri(ToUtf8(Uri).c_str(), Context, &Error);
    if (Error) g_error_free(Error);
    g_object_unref(Context);
    return Opened;
  }

  TSize ScreenSize() const override {
    const GdkRectangle Geometry = MonitorGeometry(PrimaryMonitor(gdk_display_get_default()));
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

  TRect WorkArea(backend::NativeWindow* Window) const override {
    GdkDisplay* Display = gdk_display_get_default();
    GdkWindow* Shown = Window ? gtk_widget_get_window(GTK_WIDGET(GtkWindowOf(*Window).Window())) : nullptr;
    GdkMonitor* Monitor = Shown ? gdk_display_get_monitor_at_window(Display, Shown) : PrimaryMonitor(Display);
    GdkRectangle Area{0, 0, 0, 0};
    if (Monitor) gdk_monitor_get_workarea(Monitor, &Area);
    return Bounds(Area.x, Area.y, Area.width, Area.height);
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
  static gboolean Terminate(gpointer Self) {
    static_cast<TGtkBackend*>(Self)->Quit();
    return G_SOURCE_CONTINUE;
  }

  TWebEngineLoader FWebEngine{TWebEngineLoader::ProgramModuleFile()};
  bool FQuitAsked = false;
  guint FTerminate;
};

}  // namespace

std::unique_ptr<backend::Backend> CreateBackend(int* argc, char*** argv) {
  // X11 first: there the window goes where the class layer puts it, and on a
  // Wayland desktop GTK reaches X11 through XWayland. Where there is no X11
  // at all, Wayland serves; the compositor then places the window itself.
  gdk_set_allowed_backends("x11,wayland");
  // GTK 3 sets up GL when it opens the display, before the first frame (a
  // third of a second in software), though the window and the web view draw
  // with cairo; GL content in the window would also have GTK paint all of it
  // through GL, a native edit's small repaints over the web view included.
  SetOwnVariable("GDK_GL", "disable");
  // GLib takes one writer per process, and a process may make its backend
  // more than once.
  static const bool LogWriterSet = (g_log_set_writer_func(WriteLog, nullptr, nullptr), true);
  (void)LogWriterSet;
  // The tool writes no files; GL in the tool's or the web engine's processes
  // would otherwise leave Mesa's shader cache in the user's cache directory.
  SetOwnVariable("MESA_SHADER_CACHE_DISABLE", "true");
  // The web view's settings keep media off, but a response of a media type
  // still has the web process ask the media framework whether it could show
  // it, and GStreamer answers by scanning its plugins into a registry file in
  // the user's cache; no setting of the engine reaches that. A registry path
  // below /dev/null, which is no directory, can be neither read nor made: the
  // scan stays in memory.
  SetOwnVariable("GST_REGISTRY", "/dev/null/gstreamer-registry.bin");
  // Fontconfig reads its configuration and font caches when the first text
  // is measured, which the first frame waits for; a second thread has them
  // read while GTK connects to the display. Without one, the first text
  // reads them as before.
  std::thread FontSetUp;
  try {
    FontSetUp = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
  }
  const bool Opened = gtk_init_check(argc, argv);
  if (FontSetUp.joinable()) FontSetUp.join();
  if (!Opened) return nullptr;
  RegisterPngFormat();
  return std::make_unique<TGtkBackend>();
}

}  // namespace gtk
