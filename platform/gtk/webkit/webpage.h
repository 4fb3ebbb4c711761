// The page behaviour of a WebKitWebView: its engine's requests, failures,
// process deaths, downloads, permission requests, keys and wheel go to a
// TWebPageKeeper, which decides; this carries the answers out in WebKit. The
// loads of the page, its first paint among them, go to the web view control.
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <optional>

#include "platform/webpage/webpage.h"

namespace gtk {

// The failure a load error stands for, or none for an error the user need
// not see: a load that another one replaced, or one that became a download.
std::optional<TLoadFailure> LoadFailureOf(const GError* Error);

class TGtkWebPage final : public TWebPageEngine {
 public:
  // Sets the run's web context up for every page: a certificate error fails
  // the load, and downloads stop before they write anything.
  static void PrepareContext(WebKitWebContext* Context);

  // Handle is the web view control's, which hears of the page's loads;
  // Desktop receives the addresses handed to the desktop.
  TGtkWebPage(WebKitWebView* View, HWND Handle, backend::Backend& Desktop);
  ~TGtkWebPage() override;
  TGtkWebPage(const TGtkWebPage&) = delete;
  TGtkWebPage& operator=(const TGtkWebPage&) = delete;

  void Navigate(const String& Address) { FKeeper.Navigate(Address); }
  // The view drew more of itself than the loading line. WebKit keeps showing
  // what it showed until the page a load committed has content to show, and
  // then draws it: the first such drawing after the commit is that page's
  // first paint.
  void ViewDrawn();

  void Load(const String& Address) override;
  void Reload() override;
  void ShowErrorPage(const String& Html, const String& Address) override;
  bool GoBack() override;
  bool GoForward() override;
  double ZoomLevel() const override;
  void SetZoomLevel(double Level) override;
  String Address() const override;

 private:
  static TGtkWebPage* Of(WebKitWebView* View);
  void ReportLoad(TPageLoadEvent Event, double Progress = 0);
  static void OnLoadChanged(WebKitWebView* View, WebKitLoadEvent Event, gpointer Self);
  static void OnLoadProgress(WebKitWebView* View, GParamSpec* Property, gpointer Self);
  static gboolean OnDecidePolicy(WebKitWebView* View, WebKitPolicyDecision* Decision, WebKitPolicyDecisionType Type,
                                 gpointer Self);
  static GtkWidget* OnCreate(WebKitWebView* View, WebKitNavigationAction* Action, gpointer Self);
  static gboolean OnLoadFailed(WebKitWebView* View, WebKitLoadEvent Event, gchar* Uri, GError* Error, gpointer Self);
  static void OnProcessTerminated(WebKitWebView* View, WebKitWebProcessTerminationReason Reason, gpointer Self);
  static gboolean OnPermissionRequest(WebKitWebView* View, WebKitPermissionRequest* Request, gpointer Self);
  static gboolean OnQueryPermissionState(WebKitWebView* View, WebKitPermissionStateQuery* Query, gpointer Self);
  static gboolean OnKeyPress(GtkWidget* Widget, GdkEventKey* Event, gpointer Self);
  static gboolean OnScroll(GtkWidget* Widget, GdkEventScroll* Event, gpointer Self);
  static void OnDownloadStarted(WebKitWebContext* Context, WebKitDownload* Download, gpointer Data);
  static gboolean OnDecideDestination(WebKitDownload* Download, gchar* SuggestedName, gpointer Data);

  // Whether the user started the navigation that became a download of
  // Address; each such navigation starts one download at most.
  bool TakeUserNavigation(const String& Address);

  WebKitWebView* FView;
  HWND FHandle;
  TWebPageKeeper FKeeper;
  // A load has committed and its page has not painted yet.
  bool FAwaitingPaint = false;
  // WebKit says of a navigation whether a click or a key started it, but not
  // of the download a navigation turns into: the addresses the user's own
  // navigations lately went to, the newest last.
  std::deque<String> FUserNavigations;
};

}  // namespace gtk
