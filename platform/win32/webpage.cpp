#include "platform/win32/webpage.h"

#include <exdispid.h>

#include "platform/win32/browser_site.h"
#include "platform/win32/input.h"

namespace win32 {

namespace {

// NWMF_USERINITIATED: the new window comes from the user's click.
constexpr ULONG UserInitiated = 0x2;

// The text of a string argument, given as is or by reference.
String TextOf(const VARIANT* Value) {
  if (Value && Value->vt == (VT_BYREF | VT_VARIANT)) Value = Value->pvarVal;
  if (!Value || Value->vt != VT_BSTR || !Value->bstrVal) return String();
  return String(reinterpret_cast<const char16_t*>(Value->bstrVal), SysStringLen(Value->bstrVal));
}

void SetFlag(VARIANT* Flag, bool Value) {
  if (Flag && Flag->vt == (VT_BYREF | VT_BOOL) && Flag->pboolVal)
    *Flag->pboolVal = Value ? VARIANT_TRUE : VARIANT_FALSE;
}

// The failure a navigation error stands for; none for an HTTP status,
// whose page the server sent, or a load that another one replaced.
std::optional<TLoadFailure> LoadFailureOf(HRESULT Code) {
  if (Code >= 0) return std::nullopt;
  switch (Code) {
    case INET_E_CANNOT_CONNECT: return lfRefused;
    case INET_E_RESOURCE_NOT_FOUND: return lfNameNotResolved;
    case INET_E_CONNECTION_TIMEOUT: return lfTimedOut;
    case INET_E_SECURITY_PROBLEM:
    case INET_E_INVALID_CERTIFICATE: return lfTlsFailure;
    case INET_E_TERMINATED_BIND:
    case E_ABORT: return std::nullopt;
    default: return lfOther;
  }
}

}  // namespace

TWin32WebPage::TWin32WebPage(TBrowserSite& Site, HWND Handle, backend::Backend& Desktop)
    : FSite(Site), FHandle(Handle), FKeeper(*this, Desktop) {
  TComRef<IConnectionPointContainer> Points;
  if (SUCCEEDED(
          FSite.Browser()->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(Points.Receive()))) &&
      SUCCEEDED(Points->FindConnectionPoint(DIID_DWebBrowserEvents2, FEvents.Receive())))
    FEvents->Advise(static_cast<IDispatch*>(this), &FCookie);
}

TWin32WebPage::~TWin32WebPage() {
  if (FEvents) FEvents->Unadvise(FCookie);
}

bool TWin32WebPage::Command(const MSG& Message) {
  if (Message.message == WM_KEYDOWN || Message.message == WM_SYSKEYDOWN)
    return FKeeper.Key(static_cast<Word>(Message.wParam), ShiftState());
  if (Message.message != WM_MOUSEWHEEL || !(GET_KEYSTATE_WPARAM(Message.wParam) & MK_CONTROL)) return false;
  FKeeper.ZoomWheel(GET_WHEEL_DELTA_WPARAM(Message.wParam) / static_cast<double>(WHEEL_DELTA));
  return true;
}

void TWin32WebPage::Load(const String& Address) {
  FErrorHtml.reset();
  FShown = Address;
  Open(Address);
}

void TWin32WebPage::Reload() {
  FReloading = true;
  ReportLoad(plStarted);
  FSite.Browser()->Refresh();
}

void TWin32WebPage::ShowErrorPage(const String& Html, const String& Address) {
  FErrorHtml = Html;
  FShown = Address;
  Open(u"about:blank");
}

bool TWin32WebPage::GoBack() { return SUCCEEDED(FSite.Browser()->GoBack()); }

bool TWin32WebPage::GoForward() { return SUCCEEDED(FSite.Browser()->GoForward()); }

void TWin32WebPage::SetZoomLevel(double Level) {
  VARIANT Percent;
  VariantInit(&Percent);
  Percent.vt = VT_I4;
  Percent.lVal = static_cast<LONG>(Level * 100 + 0.5);
  if (SUCCEEDED(FSite.Browser()->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &Percent, nullptr)))
    FZoom = Level;
}

void TWin32WebPage::Open(const String& Uri) {
  BSTR Address = SysAllocStringLen(Wide(Uri), static_cast<UINT>(Uri.size()));
  VARIANT Empty;
  VariantInit(&Empty);
  FSite.Browser()->Navigate(Address, &Empty, &Empty, &Empty, &Empty);
  SysFreeString(Address);
}

STDMETHODIMP TWin32WebPage::QueryInterface(REFIID Id, void** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  if (Id != IID_IUnknown && Id != IID_IDispatch && Id != DIID_DWebBrowserEvents2) return E_NOINTERFACE;
  *Out = static_cast<IDispatch*>(this);
  AddRef();
  return S_OK;
}

STDMETHODIMP TWin32WebPage::GetTypeInfoCount(UINT* Count) {
  *Count = 0;
  return S_OK;
}

STDMETHODIMP TWin32WebPage::Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS* Params, VARIANT*, EXCEPINFO*, UINT*) {
  if (Params) backend::RunCallback("page event", [&] { HandleEvent(Id, *Params); });
  return S_OK;
}

void TWin32WebPage::ReportLoad(TPageLoadEvent Event, double Progress) { inbound::PageLoad(FHandle, Event, Progress); }

void TWin32WebPage::HandleEvent(DISPID Id, DISPPARAMS& Params) {
  auto Argument = [&](UINT Index) -> VARIANT* {
    return Index < Params.cArgs ? &Params.rgvarg[Params.cArgs - 1 - Index] : nullptr;
  };
  switch (Id) {
    case DISPID_BEFORENAVIGATE2: {
      // (pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
      const String Address = TextOf(Argument(1));
      FLastRequested = Address;
      FLastRequestedByDocument = IsTopLevel(Argument(0));
      // The error page's blank document is the view's own.
      const bool Follow = (FErrorHtml && Address == u"about:blank") || FKeeper.Request(prNavigate, Address, false);
      SetFlag(Argument(6), !Follow);
      // The error page's own document loads no page.
      if (Follow && IsTopLevel(Argument(0)) && !FKeeper.ShowsErrorPage()) {
        FReloading = false;
        ReportLoad(plStarted);
      }
      break;
    }
    case DISPID_PROGRESSCHANGE: {
      // (Progress, ProgressMax): Progress is -1 once the download is done.
      const VARIANT* Done = Argument(0);
      const VARIANT* Whole = Argument(1);
      if (!Done || !Whole || Done->vt != VT_I4 || Whole->vt != VT_I4) break;
      if (Done->lVal < 0)
        ReportLoad(plProgress, 1.0);
      else if (Whole->lVal > 0)
        ReportLoad(plProgress, static_cast<double>(Done->lVal) / Whole->lVal);
      break;
    }
    case DISPID_NAVIGATECOMPLETE2:
      // (pDisp, URL): the document is there and draws as it arrives, which
      // is as near to its first paint as the control tells.
      if (IsTopLevel(Argument(0))) ReportLoad(plPainted);
      break;
    case DISPID_DOWNLOADCOMPLETE:
      if (FReloading) {
        FReloading = false;
        ReportLoad(plFinished);
      }
      break;
    case DISPID_NEWWINDOW3: {
      // (ppDisp, Cancel, dwFlags, bstrUrlContext, bstrUrl): no window of
      // the page's own; the address goes where the keeper says.
      SetFlag(Argument(1), true);
      const VARIANT* Flags = Argument(2);
      const bool ByUser = Flags && (Flags->vt == VT_I4 || Flags->vt == VT_UI4) && (Flags->ulVal & UserInitiated);
      FKeeper.Request(prNewWindow, TextOf(Argument(4)), ByUser);
      break;
    }
    case DISPID_FILEDOWNLOAD: {
      // (ActiveDocument, Cancel): a response that is no document to show
      // is not saved here; its address is the last one asked for, and it
      // counts as the user's when the view's document asked for it.
      const VARIANT* Document = Argument(0);
      if (Document && Document->vt == VT_BOOL && Document->boolVal) break;
      SetFlag(Argument(1), true);
      if (!FLastRequested.empty()) FKeeper.Request(prDownload, FLastRequested, FLastRequestedByDocument);
      break;
    }
    case DISPID_NAVIGATEERROR: {
      // (pDisp, URL, TargetFrameName, StatusCode, Cancel): the whole
      // page's failures show the error page in place of the control's.
      if (!IsTopLevel(Argument(0))) break;
      const VARIANT* Status = Argument(3);
      if (!Status || (Status->vt != VT_I4 && Status->vt != (VT_BYREF | VT_VARIANT))) break;
      const HRESULT Code = Status->vt == VT_I4 ? Status->lVal : Status->pvarVal->lVal;
      const std::optional<TLoadFailure> Failure = LoadFailureOf(Code);
      if (!Failure) break;
      SetFlag(Argument(4), true);
      ReportLoad(plFailed);
      FKeeper.LoadFailed(*Failure, TextOf(Argument(1)));
      break;
    }
    case DISPID_DOCUMENTCOMPLETE:
      if (!IsTopLevel(Argument(0))) break;
      ReportLoad(plFinished);
      if (FErrorHtml) WriteErrorPage();
      break;
    default: break;
  }
}

bool TWin32WebPage::IsTopLevel(const VARIANT* Browser) const {
  if (!Browser || Browser->vt != VT_DISPATCH || !Browser->pdispVal) return false;
  TComRef<IUnknown> Theirs;
  TComRef<IUnknown> Ours;
  Browser->pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(Theirs.Receive()));
  FSite.Browser()->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(Ours.Receive()));
  return Theirs && Theirs.Get() == Ours.Get();
}

void TWin32WebPage::WriteErrorPage() {
  const String Html = *FErrorHtml;
  FErrorHtml.reset();
  TComRef<IDispatch> Document;
  TComRef<IHTMLDocument2> Html2;
  if (FAILED(FSite.Browser()->get_Document(Document.Receive())) || !Document ||
      FAILED(Document->QueryInterface(IID_IHTMLDocument2, reinterpret_cast<void**>(Html2.Receive()))))
    return;
  SAFEARRAY* Lines = SafeArrayCreateVector(VT_VARIANT, 0, 1);
  if (!Lines) return;
  VARIANT* Line = nullptr;
  if (SUCCEEDED(SafeArrayAccessData(Lines, reinterpret_cast<void**>(&Line)))) {
    Line->vt = VT_BSTR;
    Line->bstrVal = SysAllocStringLen(Wide(Html), static_cast<UINT>(Html.size()));
    SafeArrayUnaccessData(Lines);
    Html2->write(Lines);
    Html2->close();
  }
  SafeArrayDestroy(Lines);
}

}  // namespace win32
