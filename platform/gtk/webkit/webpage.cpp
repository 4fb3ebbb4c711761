#include "platform/gtk/webkit/webpage.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "platform/backend/callback.h"
#include "platform/gtk/input.h"
#include "platform/inbound/inbound.h"

namespace gtk {

namespace {

constexpr char PageKey[] = "torvane-page";

String AddressOf(const char* Uri) { return Uri ? FromUtf8(Uri) : String(); }

String AddressOf(WebKitURIRequest* Request) {
  return Request ? AddressOf(webkit_uri_request_get_uri(Request)) : String();
}

// An address as the network asks for it: a fragment never leaves the page.
String WithoutFragment(const String& Address) { return Address.substr(0, Address.find(u'#')); }

// Enough for the navigations a user starts while one is on its way to its
// response; a page cannot push one out, for it starts none of them.
constexpr std::size_t UserNavigationsKept = 16;

}  // namespace

std::optional<TLoadFailure> LoadFailureOf(const GError* Error) {
  if (!Error || g_error_matches(Error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
      g_error_matches(Error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ||
      g_error_matches(Error, WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE) ||
      g_error_matches(Error, WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD))
    return std::nullopt;
  if (Error->domain == G_RESOLVER_ERROR) return lfNameNotResolved;
  if (Error->domain == G_TLS_ERROR) return lfTlsFailure;
  if (Error->domain == G_IO_ERROR) {
    switch (Error->code) {
      case G_IO_ERROR_CONNECTION_REFUSED: return lfRefused;
      case G_IO_ERROR_HOST_UNREACHABLE:
      case G_IO_ERROR_NETWORK_UNREACHABLE: return lfUnreachable;
      case G_IO_ERROR_HOST_NOT_FOUND: return lfNameNotResolved;
      case G_IO_ERROR_TIMED_OUT: return lfTimedOut;
      default: break;
    }
  }
  return lfOther;
}

void TGtkWebPage::PrepareContext(WebKitWebContext* Context) {
  // Said outright rather than left to the default: a page whose certificate
  // does not check out is never shown, and nothing here makes an exception.
  webkit_website_data_manager_set_tls_errors_policy(webkit_web_context_get_website_data_manager(Context),
                                                    WEBKIT_TLS_ERRORS_POLICY_FAIL);
  g_signal_connect(Context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

TGtkWebPage::TGtkWebPage(WebKitWebView* View, HWND Handle, backend::Backend& Desktop)
    : FView(View), FHandle(Handle), FKeeper(*this, Desktop) {
  g_object_set_data(G_OBJECT(FView), PageKey, this);
  g_signal_connect(FView, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(FView, "notify::estimated-load-progress", G_CALLBACK(OnLoadProgress), this);
  g_signal_connect(FView, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(FView, "create", G_CALLBACK(OnCreate), this);
  g_signal_connect(FView, "load-failed", G_CALLBACK(OnLoadFailed), this);
  g_signal_connect(FView, "web-process-terminated", G_CALLBACK(OnProcessTerminated), this);
  g_signal_connect(FView, "permission-request", G_CALLBACK(OnPermissionRequest), this);
  g_signal_connect(FView, "query-permission-state", G_CALLBACK(OnQueryPermissionState), this);
  g_signal_connect(FView, "key-press-event", G_CALLBACK(OnKeyPress), this);
  g_signal_connect(FView, "scroll-event", G_CALLBACK(OnScroll), this);
}

TGtkWebPage::~TGtkWebPage() {
  g_signal_handlers_disconnect_by_data(FView, this);
  g_object_set_data(G_OBJECT(FView), PageKey, nullptr);
}

TGtkWebPage* TGtkWebPage::Of(WebKitWebView* View) {
  return View ? static_cast<TGtkWebPage*>(g_object_get_data(G_OBJECT(View), PageKey)) : nullptr;
}

void TGtkWebPage::Load(const String& Address) { webkit_web_view_load_uri(FView, ToUtf8(Address).c_str()); }

void TGtkWebPage::Reload() { webkit_web_view_reload(FView); }

void TGtkWebPage::ShowErrorPage(const String& Html, const String& Address) {
  // In place of the failed page, under its address, so that the back and
  // forward list keeps one entry for it.
  webkit_web_view_load_alternate_html(FView, ToUtf8(Html).c_str(), ToUtf8(Address).c_str(), nullptr);
}

bool TGtkWebPage::GoBack() {
  if (!webkit_web_view_can_go_back(FView)) return false;
  webkit_web_view_go_back(FView);
  return true;
}

bool TGtkWebPage::GoForward() {
  if (!webkit_web_view_can_go_forward(FView)) return false;
  webkit_web_view_go_forward(FView);
  return true;
}

double TGtkWebPage::ZoomLevel() const { return webkit_web_view_get_zoom_level(FView); }

void TGtkWebPage::SetZoomLevel(double Level) { webkit_web_view_set_zoom_level(FView, Level); }

String TGtkWebPage::Address() const { return AddressOf(webkit_web_view_get_uri(FView)); }

void TGtkWebPage::ReportLoad(TPageLoadEvent Event, double Progress) {
  backend::RunCallback("page load", [&] { inbound::PageLoad(FHandle, Event, Progress); });
}

void TGtkWebPage::ViewDrawn() {
  if (!FAwaitingPaint) return;
  FAwaitingPaint = false;
  ReportLoad(plPainted);
}

void TGtkWebPage::OnLoadChanged(WebKitWebView*, WebKitLoadEvent Event, gpointer Self) {
  auto* Page = static_cast<TGtkWebPage*>(Self);
  switch (Event) {
    case WEBKIT_LOAD_STARTED:
      Page->FAwaitingPaint = false;
      // A load that starts while the error page shows is the error page's
      // own, which stands in for a page rather than loading one.
      if (!Page->FKeeper.ShowsErrorPage()) Page->ReportLoad(plStarted);
      break;
    case WEBKIT_LOAD_COMMITTED: Page->FAwaitingPaint = true; break;
    case WEBKIT_LOAD_FINISHED:
      // WebKit finishes every load it started, a failed one too. A page it
      // has loaded whole it may still draw a good while later: then the
      // load ends with that drawing.
      if (!Page->FAwaitingPaint) Page->ReportLoad(plFinished);
      break;
    case WEBKIT_LOAD_REDIRECTED: break;
  }
}

void TGtkWebPage::OnLoadProgress(WebKitWebView* View, GParamSpec*, gpointer Self) {
  static_cast<TGtkWebPage*>(Self)->ReportLoad(plProgress, webkit_web_view_get_estimated_load_progress(View));
}

gboolean TGtkWebPage::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* Decision, WebKitPolicyDecisionType Type,
                                     gpointer Self) {
  // A response is shown or becomes a download, which OnDownloadStarted stops.
  if (Type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* Page = static_cast<TGtkWebPage*>(Self);
  WebKitNavigationAction* Action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(Decision));
  const TPageRequest Request = Type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION ? prNewWindow : prNavigate;
  const String Address = AddressOf(webkit_navigation_action_get_request(Action));
  const bool ByUser = webkit_navigation_action_is_user_gesture(Action);
  const bool Follow =
      backend::RunCallback("page request", false, [&] { return Page->FKeeper.Request(Request, Address, ByUser); });
  if (Follow && ByUser) {
    Page->FUserNavigations.push_back(WithoutFragment(Address));
    if (Page->FUserNavigations.size() > UserNavigationsKept) Page->FUserNavigations.pop_front();
  }
  if (Follow)
    webkit_policy_decision_use(Decision);
  else
    webkit_policy_decision_ignore(Decision);
  return TRUE;
}

bool TGtkWebPage::TakeUserNavigation(const String& Address) {
  const auto Found = std::find(FUserNavigations.rbegin(), FUserNavigations.rend(), WithoutFragment(Address));
  if (Found == FUserNavigations.rend()) return false;
  FUserNavigations.erase(std::next(Found).base());
  return true;
}

GtkWidget* TGtkWebPage::OnCreate(WebKitWebView*, WebKitNavigationAction* Action, gpointer Self) {
  // A window the page opens by script; the address goes to the desktop and
  // the page gets no window.
  auto* Page = static_cast<TGtkWebPage*>(Self);
  backend::RunCallback("new window", [&] {
    Page->FKeeper.Request(prNewWindow, AddressOf(webkit_navigation_action_get_request(Action)),
                          webkit_navigation_action_is_user_gesture(Action));
  });
  return nullptr;
}

gboolean TGtkWebPage::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* Uri, GError* Error, gpointer Self) {
  auto* Page = static_cast<TGtkWebPage*>(Self);
  Page->FAwaitingPaint = false;
  Page->ReportLoad(plFailed);
  if (const std::optional<TLoadFailure> Failure = LoadFailureOf(Error))
    backend::RunCallback("load failure", [&] { Page->FKeeper.LoadFailed(*Failure, AddressOf(Uri)); });
  // The engine's own error page never shows.
  return TRUE;
}

void TGtkWebPage::OnProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer Self) {
  auto* Page = static_cast<TGtkWebPage*>(Self);
  // Whatever was loading went with the process; a reload starts afresh.
  Page->FAwaitingPaint = false;
  Page->ReportLoad(plFailed);
  backend::RunCallback("web process", [&] { Page->FKeeper.ProcessGone(TWebPageKeeper::TClock::now()); });
}

gboolean TGtkWebPage::OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* Request, gpointer) {
  // Location, notifications, camera, microphone and the rest: the tool grants
  // the page nothing beyond showing itself.
  webkit_permission_request_deny(Request);
  return TRUE;
}

gboolean TGtkWebPage::OnQueryPermissionState(WebKitWebView*, WebKitPermissionStateQuery* Query, gpointer) {
  webkit_permission_state_query_finish(Query, WEBKIT_PERMISSION_STATE_DENIED);
  return TRUE;
}

gboolean TGtkWebPage::OnKeyPress(GtkWidget*, GdkEventKey* Event, gpointer Self) {
  auto* Page = static_cast<TGtkWebPage*>(Self);
  return backend::RunCallback(
      "page key", FALSE, [&] { return Page->FKeeper.Key(VirtualKey(Event), KeyShiftState(Event)) ? TRUE : FALSE; });
}

gboolean TGtkWebPage::OnScroll(GtkWidget*, GdkEventScroll* Event, gpointer Self) {
  if (!(Event->state & GDK_CONTROL_MASK)) return FALSE;
  double Notches = 0;
  switch (Event->direction) {
    case GDK_SCROLL_UP: Notches = 1; break;
    case GDK_SCROLL_DOWN: Notches = -1; break;
    case GDK_SCROLL_SMOOTH: Notches = -Event->delta_y; break;
    default: return FALSE;
  }
  auto* Page = static_cast<TGtkWebPage*>(Self);
  backend::RunCallback("page zoom", [&] { Page->FKeeper.ZoomWheel(Notches); });
  return TRUE;
}

void TGtkWebPage::OnDownloadStarted(WebKitWebContext*, WebKitDownload* Download, gpointer) {
  // The tool saves nothing: the download stops before it has a file, and
  // its address goes to the default browser, which can save it, when the
  // user's click or key started it.
  g_signal_connect(Download, "decide-destination", G_CALLBACK(OnDecideDestination), nullptr);
  const String Address = AddressOf(webkit_download_get_request(Download));
  webkit_download_cancel(Download);
  if (TGtkWebPage* Page = Of(webkit_download_get_web_view(Download)))
    backend::RunCallback("download",
                         [&] { Page->FKeeper.Request(prDownload, Address, Page->TakeUserNavigation(Address)); });
}

gboolean TGtkWebPage::OnDecideDestination(WebKitDownload*, gchar*, gpointer) {
  // Handled without a destination: the download, cancelled already, never
  // gets one, and WebKit does not pick the downloads folder either.
  return TRUE;
}

}  // namespace gtk
