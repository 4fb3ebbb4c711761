// What the embedded page does by itself, whichever engine shows it: the
// addresses it follows, hands to the desktop or refuses; the page it shows in
// place of one that failed to load or whose engine process died, and how it
// recovers from that; the keys and the wheel that reload, zoom and go back.
// A backend's web view keeps a TWebPageKeeper, reports its engine's events to
// it and carries out its answers through TWebPageEngine.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/base/types.h"

// Why the engine asks about an address: the page navigates (a link, a script,
// a redirect, a frame), wants a new window, or got a response to save.
enum TPageRequest { prNavigate, prNewWindow, prDownload };
// Follow it in the view, hand it to the desktop's default handler for its
// scheme, or do nothing with it.
enum TRequestAnswer { raFollow, raHandOver, raRefuse };

// Web addresses stay in the view and go to the default browser for a new
// window or a download that the user asked for (a click or a key, not a
// script or a frame on its own; without one it is dropped); mailto: goes to
// the mail handler when the user asked for it; the page's own documents
// (about:, data:, blob:, which its frames need) stay. Every other scheme,
// file: and custom ones included, is neither followed nor launched.
TRequestAnswer AnswerPageRequest(TPageRequest Request, std::u16string_view Address, bool UserGesture);

// The scheme of an address in lower case, or empty when it has none.
String AddressScheme(std::u16string_view Address);
// The host of an address, with its port when it names one; no user name or
// password. Empty when the address has no authority.
String AddressHost(std::u16string_view Address);
// Text made safe to stand in HTML text and in quoted attribute values.
String HtmlEscape(std::u16string_view Text);

enum TLoadFailure {
  lfRefused,          // the server refused the connection
  lfUnreachable,      // no route to the host or its network
  lfNameNotResolved,  // the host name does not resolve
  lfTimedOut,
  lfTlsFailure,   // the secure connection failed: certificate or handshake
  lfProcessGone,  // the engine's process for the page died
  lfOther,
};

// The address the error page's retry button leads to; the keeper catches it
// on its way, so the engine never resolves it.
inline constexpr std::u16string_view RetryAddress = u"torvane:retry";
// The error page: in the window's colour, saying in Chinese what failed and
// naming the host, with a retry button. Everything taken from the address is
// escaped.
String ErrorPageHtml(TLoadFailure Failure, std::u16string_view Address);

enum TPageCommand { pcNone, pcReload, pcZoomIn, pcZoomOut, pcZoomReset, pcBack, pcForward };
// F5 and Ctrl+R reload; Ctrl with plus, minus or 0 (main keys or keypad)
// zooms; Alt+Left and Alt+Right go back and forward. Combinations with both
// Ctrl and Alt (AltGr on many layouts) are left to the page.
TPageCommand PageCommandOfKey(Word Key, TShiftState Shift);
// The zoom level Steps steps up (or down, when negative) the ladder of
// levels browsers offer, from Current, which need not be on the ladder;
// stops at either end.
double NextZoomLevel(double Current, int Steps);

// What the keeper asks of the engine that shows the page.
class TWebPageEngine {
 public:
  virtual ~TWebPageEngine() = default;
  virtual void Load(const String& Address) = 0;
  virtual void Reload() = 0;
  // Shows Html as the page for Address, in place of what failed to load there.
  virtual void ShowErrorPage(const String& Html, const String& Address) = 0;
  // False when there is nothing to go back (or forward) to.
  virtual bool GoBack() = 0;
  virtual bool GoForward() = 0;
  virtual double ZoomLevel() const = 0;
  virtual void SetZoomLevel(double Level) = 0;
  // The address the view shows or is loading; empty before the first.
  virtual String Address() const = 0;
};

class TWebPageKeeper {
 public:
  using TClock = std::chrono::steady_clock;
  // A process that dies again this soon after the last death is not
  // restarted by itself: the error page shows instead.
  static constexpr std::chrono::seconds RestartSpan{10};

  // Desktop is the backend whose OpenUri hands addresses to the desktop, the
  // path the footer link takes too.
  TWebPageKeeper(TWebPageEngine& Engine, backend::Backend& Desktop);

  // The program loads an address.
  void Navigate(const String& Address);
  // The engine asks what to do with an address; true to follow it in the
  // view. A hand-over has happened when this returns.
  bool Request(TPageRequest Request, const String& Address, bool UserGesture);
  // A load of the whole page failed: the error page shows in its place.
  void LoadFailed(TLoadFailure Failure, const String& Address);
  // The engine's process for the page died.
  void ProcessGone(TClock::time_point Now);
  // A key for the page; true when it was a page command, which the page
  // must then not see.
  bool Key(Word Key, TShiftState Shift);
  // Ctrl and the wheel: positive notches away from the user zoom in. Parts of
  // a notch (from a touchpad) add up.
  void ZoomWheel(double Notches);
  // The error page's retry: loads the address that failed again.
  void Retry();

  bool ShowsErrorPage() const { return FFailedAddress.has_value(); }

 private:
  void Run(TPageCommand Command);
  void ShowError(TLoadFailure Failure, const String& Address);

  TWebPageEngine& FEngine;
  backend::Backend& FDesktop;
  // The address whose error page shows, while one does.
  std::optional<String> FFailedAddress;
  // What the program last asked for, for a process that dies before the
  // engine knows its address.
  String FRequested;
  std::optional<TClock::time_point> FLastDeath;
  double FWheel = 0;
};
