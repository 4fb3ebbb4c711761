#include "platform/win32/webview.h"

#include <exdispid.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/webpage/webpage.h"
#include "platform/gdi/comref.h"
#include "platform/gdi/context.h"
#include "platform/win32/window.h"

namespace win32 {

namespace {

const wchar_t* PageClass() {
  static const wchar_t* Name = [] {
    WNDCLASSEXW Class{};
    Class.cbSize = sizeof Class;
    Class.lpfnWndProc = DefWindowProcW;
    Class.hInstance = Instance();
    Class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    Class.lpszClassName = L"TorvanePage";
    RegisterClassExW(&Class);
    return L"TorvanePage";
  }();
  return Name;
}

// The browser control shows pages in the engine's own standards mode only
// when the program is listed for it; otherwise it emulates a browser of
// 2006. The setting is the current user's and names the program's file.
void AskForStandardsMode() {
  wchar_t Path[MAX_PATH] = {};
  const DWORD Length = GetModuleFileNameW(nullptr, Path, MAX_PATH);
  if (Length == 0 || Length >= MAX_PATH) return;
  std::wstring File(Path, Length);
  File = File.substr(File.find_last_of(L"\\/") + 1);
  HKEY Key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER,
                      L"Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION", 0,
                      nullptr, 0, KEY_SET_VALUE, nullptr, &Key, nullptr) != ERROR_SUCCESS)
    return;
  const DWORD EdgeMode = 11001;
  RegSetValueExW(Key, File.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&EdgeMode), sizeof EdgeMode);
  RegCloseKey(Key);
}

std::wstring CssColour(TColor Color) {
  const TColor C = ColorToRGB(Color);
  wchar_t Text[8];
  std::swprintf(Text, 8, L"#%02x%02x%02x", GetRValue(C), GetGValue(C), GetBValue(C));
  return Text;
}

}  // namespace

// The site of the system's web browser control in a page window: the client
// site, in-place site and frame of OLE's in-place activation, the document
// host's UI handler (no 3-D border, the window colour under every page, no
// context menu of its own), and the sink of the control's events, which it
// hands to its page keeper: the addresses a page follows, opens in a new
// window or downloads, and the loads that fail. It is also the keeper's
// engine. Its lifetime is its owner's, not its reference count's: the
// control is let go before it goes.
class TBrowserSite final : public IOleClientSite,
                           public IOleInPlaceSite,
                           public IOleInPlaceFrame,
                           public IDocHostUIHandler,
                           public IDispatch,
                           public TWebPageEngine {
 public:
  TBrowserSite(WinHWND Host, TColor Background)
      : FHost(Host), FBackground(Background), FKeeper(*this, backend::Current()) {}
  ~TBrowserSite() { Close(); }
  TBrowserSite(const TBrowserSite&) = delete;
  TBrowserSite& operator=(const TBrowserSite&) = delete;

  // Makes the control and activates it in place over the host's client area.
  bool Open() {
    AskForStandardsMode();
    if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                reinterpret_cast<void**>(FObject.Receive()))))
      return false;
    if (FAILED(FObject->SetClientSite(static_cast<IOleClientSite*>(this)))) return Fail();
    OleSetContainedObject(FObject.Get(), TRUE);
    RECT Area;
    GetClientRect(FHost, &Area);
    if (FAILED(FObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, FHost,
                               &Area)))
      return Fail();
    if (FAILED(FObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(FBrowser.Receive()))))
      return Fail();
    FBrowser->put_Silent(VARIANT_TRUE);
    FBrowser->put_RegisterAsDropTarget(VARIANT_FALSE);
    TComRef<IConnectionPointContainer> Points;
    if (SUCCEEDED(FBrowser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(Points.Receive()))) &&
        SUCCEEDED(Points->FindConnectionPoint(DIID_DWebBrowserEvents2, FEvents.Receive())))
      FEvents->Advise(static_cast<IDispatch*>(this), &FCookie);
    return true;
  }

  TWebPageKeeper& Keeper() { return FKeeper; }

  // TWebPageEngine
  void Load(const String& Address) override {
    FErrorHtml.reset();
    FShown = Address;
    Open(Address);
  }
  void Reload() override {
    if (FBrowser) FBrowser->Refresh();
  }
  // The page goes blank first; the error page is written into the blank
  // document once it is there (DocumentComplete).
  void ShowErrorPage(const String& Html, const String& Address) override {
    FErrorHtml = Html;
    FShown = Address;
    Open(u"about:blank");
  }
  bool GoBack() override { return FBrowser && SUCCEEDED(FBrowser->GoBack()); }
  bool GoForward() override { return FBrowser && SUCCEEDED(FBrowser->GoForward()); }
  double ZoomLevel() const override { return FZoom; }
  void SetZoomLevel(double Level) override {
    if (!FBrowser) return;
    VARIANT Percent;
    VariantInit(&Percent);
    Percent.vt = VT_I4;
    Percent.lVal = static_cast<LONG>(Level * 100 + 0.5);
    if (SUCCEEDED(FBrowser->ExecWB(OLECMDID_OPTICAL_ZOOM, OLECMDEXECOPT_DONTPROMPTUSER, &Percent, nullptr)))
      FZoom = Level;
  }
  String Address() const override { return FShown; }

  // Gives the page the keyboard focus: the control becomes UI-active, which
  // focuses its document.
  void Focus() {
    RECT Area;
    GetClientRect(FHost, &Area);
    if (FObject) FObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, FHost, &Area);
  }

  void Resize() {
    TComRef<IOleInPlaceObject> InPlace;
    if (!FObject || FAILED(FObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(InPlace.Receive()))))
      return;
    RECT Area;
    GetClientRect(FHost, &Area);
    InPlace->SetObjectRects(&Area, &Area);
  }

  void SetBackground(TColor Color) { FBackground = Color; }

  // A key or wheel message aimed at one of the control's windows: the page
  // commands first (the keeper's keys, Ctrl and the wheel), then the
  // control's own handling of keys. True when the message is used up.
  bool TranslateMessage(MSG& Message) {
    if (!IsChild(FHost, Message.hwnd)) return false;
    if (Message.message == WM_KEYDOWN || Message.message == WM_SYSKEYDOWN) {
      if (FKeeper.Key(static_cast<Word>(Message.wParam), ShiftState())) return true;
    } else if (Message.message == WM_MOUSEWHEEL) {
      if (!(GET_KEYSTATE_WPARAM(Message.wParam) & MK_CONTROL)) return false;
      FKeeper.ZoomWheel(GET_WHEEL_DELTA_WPARAM(Message.wParam) / static_cast<double>(WHEEL_DELTA));
      return true;
    }
    return Message.message >= WM_KEYFIRST && Message.message <= WM_KEYLAST && FActive &&
           FActive->TranslateAccelerator(&Message) == S_OK;
  }

  void Close() {
    FActive.Reset();
    if (FEvents) {
      FEvents->Unadvise(FCookie);
      FEvents.Reset();
    }
    FBrowser.Reset();
    if (FObject) {
      FObject->Close(OLECLOSE_NOSAVE);
      FObject->SetClientSite(nullptr);
      FObject.Reset();
    }
  }

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID Id, void** Out) override {
    if (!Out) return E_POINTER;
    *Out = nullptr;
    if (Id == IID_IUnknown || Id == IID_IOleClientSite)
      *Out = static_cast<IOleClientSite*>(this);
    else if (Id == IID_IOleWindow || Id == IID_IOleInPlaceSite)
      *Out = static_cast<IOleInPlaceSite*>(this);
    else if (Id == IID_IOleInPlaceUIWindow || Id == IID_IOleInPlaceFrame)
      *Out = static_cast<IOleInPlaceFrame*>(this);
    else if (Id == IID_IDocHostUIHandler)
      *Out = static_cast<IDocHostUIHandler*>(this);
    else if (Id == IID_IDispatch || Id == DIID_DWebBrowserEvents2)
      *Out = static_cast<IDispatch*>(this);
    else
      return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return ++FReferences; }
  STDMETHODIMP_(ULONG) Release() override { return FReferences > 1 ? --FReferences : 1; }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP GetContainer(IOleContainer** Out) override {
    *Out = nullptr;
    return E_NOINTERFACE;
  }
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow, for the in-place site and the frame alike
  STDMETHODIMP GetWindow(WinHWND* Out) override {
    *Out = FHost;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** Frame, IOleInPlaceUIWindow** Doc, LPRECT Position,
                                LPRECT Clip, LPOLEINPLACEFRAMEINFO Info) override {
    *Frame = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    *Doc = nullptr;
    GetClientRect(FHost, Position);
    GetClientRect(FHost, Clip);
    Info->fMDIApp = FALSE;
    Info->hwndFrame = GetAncestor(FHost, GA_ROOT);
    Info->haccel = nullptr;
    Info->cAccelEntries = 0;
    return S_OK;
  }
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT Position) override {
    TComRef<IOleInPlaceObject> InPlace;
    if (FObject && SUCCEEDED(FObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(InPlace.Receive()))))
      InPlace->SetObjectRects(Position, Position);
    return S_OK;
  }

  // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, tool bars or status
  // line of the control's own.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return OLE_E_INVALIDRECT; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* Object, LPCOLESTR) override {
    FActive.Reset();
    if (Object) {
      Object->AddRef();
      *FActive.Receive() = Object;
    }
    return S_OK;
  }
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, WinHWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDocHostUIHandler
  STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* Info) override {
    Info->cbSize = sizeof(DOCHOSTUIINFO);
    Info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME;
    Info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    // Under a page that sets no background of its own, the window colour.
    const std::wstring Css = L"html,body{background-color:" + CssColour(FBackground) + L"}";
    const size_t Bytes = (Css.size() + 1) * sizeof(wchar_t);
    Info->pchHostCss = static_cast<OLECHAR*>(CoTaskMemAlloc(Bytes));
    if (Info->pchHostCss) std::wmemcpy(Info->pchHostCss, Css.c_str(), Css.size() + 1);
    Info->pchHostNS = nullptr;
    return S_OK;
  }
  STDMETHODIMP ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                      IOleInPlaceUIWindow*) override {
    return S_OK;
  }
  STDMETHODIMP HideUI() override { return S_OK; }
  STDMETHODIMP UpdateUI() override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, const GUID*, DWORD) override { return S_FALSE; }
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* Key, DWORD) override {
    *Key = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** Out) override {
    *Out = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetExternal(IDispatch** Out) override {
    *Out = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* Out) override {
    *Out = nullptr;
    return S_FALSE;
  }
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** Out) override {
    *Out = nullptr;
    return S_FALSE;
  }

  // IDispatch, as the sink of DWebBrowserEvents2. Arguments arrive last
  // first; the ones an event answers through (Cancel) come by reference.
  STDMETHODIMP GetTypeInfoCount(UINT* Count) override {
    *Count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS* Params, VARIANT*, EXCEPINFO*, UINT*) override {
    if (!Params) return S_OK;
    auto Argument = [&](UINT Index) -> VARIANT* {
      return Index < Params->cArgs ? &Params->rgvarg[Params->cArgs - 1 - Index] : nullptr;
    };
    backend::RunCallback("page event", [&] {
      switch (Id) {
        case DISPID_BEFORENAVIGATE2: {
          // (pDisp, URL, Flags, TargetFrameName, PostData, Headers, Cancel)
          const String Address = TextOf(Argument(1));
          FLastRequested = Address;
          // The error page's blank document is the view's own.
          const bool Follow = (FErrorHtml && Address == u"about:blank") || FKeeper.Request(prNavigate, Address, false);
          SetFlag(Argument(6), !Follow);
          break;
        }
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
          // is not saved here; its address is the last one asked for.
          const VARIANT* Document = Argument(0);
          if (Document && Document->vt == VT_BOOL && Document->boolVal) break;
          SetFlag(Argument(1), true);
          if (!FLastRequested.empty()) FKeeper.Request(prDownload, FLastRequested, false);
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
          FKeeper.LoadFailed(*Failure, TextOf(Argument(1)));
          break;
        }
        case DISPID_DOCUMENTCOMPLETE:
          if (FErrorHtml && IsTopLevel(Argument(0))) WriteErrorPage();
          break;
        default:
          break;
      }
    });
    return S_OK;
  }

 private:
  // NWMF_USERINITIATED: the new window comes from the user's click.
  static constexpr ULONG UserInitiated = 0x2;

  bool Fail() {
    Close();
    return false;
  }

  void Open(const String& Uri) {
    if (!FBrowser) return;
    BSTR Address = SysAllocStringLen(Wide(Uri), static_cast<UINT>(Uri.size()));
    VARIANT Empty;
    VariantInit(&Empty);
    FBrowser->Navigate(Address, &Empty, &Empty, &Empty, &Empty);
    SysFreeString(Address);
  }

  // The text of a string argument, given as is or by reference.
  static String TextOf(const VARIANT* Value) {
    if (Value && Value->vt == (VT_BYREF | VT_VARIANT)) Value = Value->pvarVal;
    if (!Value || Value->vt != VT_BSTR || !Value->bstrVal) return String();
    return String(reinterpret_cast<const char16_t*>(Value->bstrVal), SysStringLen(Value->bstrVal));
  }

  static void SetFlag(VARIANT* Flag, bool Value) {
    if (Flag && Flag->vt == (VT_BYREF | VT_BOOL) && Flag->pboolVal) *Flag->pboolVal = Value ? VARIANT_TRUE : VARIANT_FALSE;
  }

  // Whether the event's browser is the control itself rather than a frame.
  bool IsTopLevel(const VARIANT* Browser) const {
    if (!Browser || Browser->vt != VT_DISPATCH || !Browser->pdispVal || !FBrowser) return false;
    TComRef<IUnknown> Theirs;
    TComRef<IUnknown> Ours;
    Browser->pdispVal->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(Theirs.Receive()));
    FBrowser->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(Ours.Receive()));
    return Theirs && Theirs.Get() == Ours.Get();
  }

  // The failure a navigation error stands for; none for an HTTP status,
  // whose page the server sent, or a load that another one replaced.
  static std::optional<TLoadFailure> LoadFailureOf(HRESULT Code) {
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

  void WriteErrorPage() {
    const String Html = *FErrorHtml;
    FErrorHtml.reset();
    TComRef<IDispatch> Document;
    TComRef<IHTMLDocument2> Html2;
    if (FAILED(FBrowser->get_Document(Document.Receive())) || !Document ||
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

  WinHWND FHost;
  TColor FBackground;
  ULONG FReferences = 1;
  TComRef<IOleObject> FObject;
  TComRef<IWebBrowser2> FBrowser;
  TComRef<IConnectionPoint> FEvents;
  TComRef<IOleInPlaceActiveObject> FActive;
  DWORD FCookie = 0;
  TWebPageKeeper FKeeper;
  // What the view shows or loads, as the keeper knows it.
  String FShown;
  // The last address a navigation asked for, which a download comes from.
  String FLastRequested;
  // The error page waiting for its blank document.
  std::optional<String> FErrorHtml;
  double FZoom = 1.0;
};

namespace {

// The sites with a browser control, for the message loop's keys.
std::vector<TBrowserSite*>& Sites() {
  static std::vector<TBrowserSite*> Live;
  return Live;
}

}  // namespace

bool TWin32WebView::TranslatePageMessage(MSG& Message) {
  const bool Key = Message.message >= WM_KEYFIRST && Message.message <= WM_KEYLAST;
  if (!Key && Message.message != WM_MOUSEWHEEL) return false;
  for (TBrowserSite* Site : Sites())
    if (Site->TranslateMessage(Message)) return true;
  return false;
}

bool TWin32WebView::PagesCanShow() {
  // The HTML document class (mshtml); mingw-w64's uuid library lacks it.
  static constexpr CLSID HtmlDocument = {0x25336920, 0x03F9, 0x11CF, {0x8F, 0xD0, 0x00, 0xAA, 0x00, 0x68, 0x6F, 0x13}};
  static const bool Can = [] {
    TComRef<IUnknown> Document;
    return SUCCEEDED(CoCreateInstance(HtmlDocument, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                      reinterpret_cast<void**>(Document.Receive())));
  }();
  return Can;
}

TWin32WebView::TWin32WebView(TWin32Window& Parent, HWND Handle)
    : FParent(Parent), FHandle(Handle), FColor(Parent.BackgroundColor()) {
  FWnd = CreateWindowExW(0, PageClass(), L"", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                         Parent.Native(), nullptr, Instance(), nullptr);
  if (!FWnd) throw Exception(u"Cannot create the page window");
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrW(FWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Procedure));
  SetWindowPos(FWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

TWin32WebView::~TWin32WebView() {
  if (FSite) std::erase(Sites(), FSite.get());
  FSite.reset();
  FAccessibleName.Set(FWnd, String());
  SetWindowLongPtrW(FWnd, GWLP_USERDATA, 0);
  DestroyWindow(FWnd);
}

void TWin32WebView::SetBounds(const TRect& ParentBounds) {
  SetWindowPos(FWnd, nullptr, ParentBounds.Left, ParentBounds.Top, std::max(0, ParentBounds.Width()),
               std::max(0, ParentBounds.Height()), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWin32WebView::SetVisible(bool Visible) { ShowWindow(FWnd, Visible ? SW_SHOWNA : SW_HIDE); }

void TWin32WebView::SetEnabled(bool Enabled) { EnableWindow(FWnd, Enabled); }

void TWin32WebView::SetToolTip(const String& Text) { FParent.SetChildToolTip(FWnd, Text); }

void TWin32WebView::SetAccessibleName(const String& Name) { FAccessibleName.Set(FWnd, Name); }

void TWin32WebView::Focus() {
  if (FSite)
    FSite->Focus();
  else
    SetFocus(FWnd);
}

void TWin32WebView::BringToFront() {
  SetWindowPos(FWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWin32WebView::SetBackgroundColor(TColor Color) {
  FColor = Color;
  if (FSite) FSite->SetBackground(Color);
  InvalidateRect(FWnd, nullptr, FALSE);
}

void TWin32WebView::LoadUri(const String& Uri) {
  if (PagesCanShow()) {
    if (!FSite) {
      auto Site = std::make_unique<TBrowserSite>(FWnd, FColor);
      if (Site->Open()) {
        FSite = std::move(Site);
        Sites().push_back(FSite.get());
      }
    }
    if (FSite) {
      FNotice.clear();
      FSite->Keeper().Navigate(Uri);
      return;
    }
  }
  // Nothing here can show the page: the default browser shows it instead,
  // and this view says where it went.
  if (backend::Current().OpenUri(Uri))
    FNotice = u"此处无法显示网页，已在默认浏览器中打开：\n" + Uri;
  else
    FNotice = u"此处无法显示网页，也无法打开默认浏览器。网址：\n" + Uri;
  InvalidateRect(FWnd, nullptr, FALSE);
}

void TWin32WebView::PaintNotice() {
  PAINTSTRUCT Paint;
  WinHDC Target = BeginPaint(FWnd, &Paint);
  RECT Client;
  GetClientRect(FWnd, &Client);
  const int Width = Client.right;
  const int Height = Client.bottom;
  if (Width > 0 && Height > 0) {
    HDC Surface = draw::CreateSurfaceContext(Width, Height);
    draw::FillRect(Surface, Rect(0, 0, Width, Height), FColor);
    if (!FNotice.empty()) {
      TFontData Font;
      Font.Name = u"宋体";
      Font.Height = -12;
      Font.Charset = GB2312_CHARSET;
      Font.Color = clWindowText;
      draw::DrawTextRect(Surface, Rect(16, 16, Width - 16, Height - 16), Font, FNotice, DT_LEFT | DT_NOPREFIX);
    }
    draw::CopyToWindow(Surface, Target, Rect(0, 0, Width, Height));
    draw::FreeContext(Surface);
  }
  EndPaint(FWnd, &Paint);
}

LRESULT CALLBACK TWin32WebView::Procedure(WinHWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* Self = reinterpret_cast<TWin32WebView*>(GetWindowLongPtrW(Wnd, GWLP_USERDATA));
  if (!Self) return DefWindowProcW(Wnd, Msg, WParam, LParam);
  LRESULT Result = 0;
  bool Handled = false;
  backend::RunCallback("page window message", [&] {
    switch (Msg) {
      case WM_ERASEBKGND:
        Result = 1;
        Handled = true;
        return;
      case WM_PAINT:
        Self->PaintNotice();
        Handled = true;
        return;
      case WM_SIZE:
        if (Self->FSite) Self->FSite->Resize();
        return;
      case WM_SETFOCUS:
        inbound::Focus(Self->FHandle, true);
        return;
      default:
        return;
    }
  });
  return Handled ? Result : DefWindowProcW(Wnd, Msg, WParam, LParam);
}

}  // namespace win32
