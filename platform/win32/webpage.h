// The page behaviour of the system's web browser control: the control's
// events (the addresses a page follows, opens in a new window or downloads,
// the loads that fail) and the keys and wheel aimed at the page go to a
// TWebPageKeeper, which decides; this carries the answers out on the
// control, as the keeper's engine. The loads of the page go to the web view
// control.
#pragma once

#include "platform/webpage/webpage.h"
#include "platform/win32/native.h"

#include "platform/gdi/comref.h"

#include <optional>

namespace win32 {

class TBrowserSite;

class TWin32WebPage final : public IDispatch, public TWebPageEngine {
 public:
  // Site holds the open control, whose events this sinks while it lives;
  // Handle is the web view control's, which hears of the page's loads;
  // Desktop receives the addresses handed to the desktop. Its lifetime is
  // its owner's, not its reference count's.
  TWin32WebPage(TBrowserSite& Site, HWND Handle, backend::Backend& Desktop);
  ~TWin32WebPage() override;
  TWin32WebPage(const TWin32WebPage&) = delete;
  TWin32WebPage& operator=(const TWin32WebPage&) = delete;

  void Navigate(const String& Address) { FKeeper.Navigate(Address); }
  // A key or wheel message aimed at the page: the page commands (the
  // keeper's keys, Ctrl and the wheel); true when it was one, which the
  // page must then not see.
  bool Command(const MSG& Message);

  // TWebPageEngine
  void Load(const String& Address) override;
  void Reload() override;
  // The page goes blank first; the error page is written into the blank
  // document once it is there (DocumentComplete).
  void ShowErrorPage(const String& Html, const String& Address) override;
  bool GoBack() override;
  bool GoForward() override;
  double ZoomLevel() const override { return FZoom; }
  void SetZoomLevel(double Level) override;
  String Address() const override { return FShown; }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID Id, void** Out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++FReferences; }
  STDMETHODIMP_(ULONG) Release() override { return FReferences > 1 ? --FReferences : 1; }

  // IDispatch, as the sink of DWebBrowserEvents2. Arguments arrive last
  // first; the ones an event answers through (Cancel) come by reference.
  STDMETHODIMP GetTypeInfoCount(UINT* Count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS* Params, VARIANT*, EXCEPINFO*, UINT*) override;

 private:
  void HandleEvent(DISPID Id, DISPPARAMS& Params);
  void ReportLoad(TPageLoadEvent Event, double Progress = 0);
  void Open(const String& Uri);
  // Whether the event's browser is the control itself rather than a frame.
  bool IsTopLevel(const VARIANT* Browser) const;
  void WriteErrorPage();

  TBrowserSite& FSite;
  HWND FHandle;
  ULONG FReferences = 1;
  TComRef<IConnectionPoint> FEvents;
  DWORD FCookie = 0;
  TWebPageKeeper FKeeper;
  // What the view shows or loads, as the keeper knows it.
  String FShown;
  // The last address a navigation asked for, which a download comes from,
  // and whether the view's own document asked for it rather than one of its
  // frames: the control does not say whether a click started a navigation
  // or a download, and a frame is where a page hides the downloads nobody
  // clicked.
  String FLastRequested;
  bool FLastRequestedByDocument = false;
  // The error page waiting for its blank document.
  std::optional<String> FErrorHtml;
  // A reload under way: the control tells of neither its start nor its
  // document, only of its download's end.
  bool FReloading = false;
  double FZoom = 1.0;
};

}  // namespace win32
