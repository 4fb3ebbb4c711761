/*
 * Embeds the system's browser control in a host window by answering the OLE interfaces through
 * which the control calls its container back. Open creates the object, hands it this site,
 * activates it in place and then asks it for IWebBrowser2; a failure after creation goes through
 * Close, which takes the steps back. The control reports its active object through
 * SetActiveObject, and TranslateKey passes key messages to that object. Focus and Resize leave the
 * control alone while FObject is empty.
 */
#include "platform/win32/browser_site.h"

#include <cstdio>
#include <string>

namespace win32 {

namespace {

// The browser control shows pages in the engine's own standards mode only
// when the program is listed for it; otherwise it emulates a browser of
// 2006. The setting is the current user's and names the program's file.
void AskForStandardsMode() {
  wchar_t Path[MAX_PATH] = {};
  const DWORD Length = GetModuleFileNameW(nullptr, Path, MAX_PATH);
  // Zero means the call failed and MAX_PATH means the path was cut short; in both cases no value
  // is written under a wrong name.
  if (Length == 0 || Length >= MAX_PATH) return;
  std::wstring File(Path, Length);
  // Keeps what follows the last separator. With no separator npos + 1 wraps to 0, which keeps the
  // whole string.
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
  // Room for seven characters and the terminator: red 255, green 128, blue 0 gives #ff8000.
  wchar_t Text[8];
  std::swprintf(Text, 8, L"#%02x%02x%02x", GetRValue(C), GetGValue(C), GetBValue(C));
  return Text;
}

}  // namespace

TBrowserSite::TBrowserSite(WinHWND Host, TColor Background) : FHost(Host), FBackground(Background) {}

TBrowserSite::~TBrowserSite() { Close(); }

bool TBrowserSite::Open() {
  // Comes before the control is created, so that the setting is already there when it starts. A
  // failure to write it does not stop Open.
  AskForStandardsMode();
  if (FAILED(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                              reinterpret_cast<void**>(FObject.Receive()))))
    return false;
  // The object needs its site before the activation below, which calls back into it.
  if (FAILED(FObject->SetClientSite(static_cast<IOleClientSite*>(this)))) return Fail();
  OleSetContainedObject(FObject.Get(), TRUE);
  RECT Area;
  GetClientRect(FHost, &Area);
  if (FAILED(FObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, FHost, &Area)))
    return Fail();
  if (FAILED(FObject->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(FBrowser.Receive())))) return Fail();
  FBrowser->put_Silent(VARIANT_TRUE);
  FBrowser->put_RegisterAsDropTarget(VARIANT_FALSE);
  return true;
}

bool TBrowserSite::Fail() {
  Close();
  return false;
}

// Lets go of the derived interfaces first, then closes the object without saving and takes the
// site away from it, so that it keeps no pointer to this. A second call finds FObject empty and
// does nothing, so the destructor can follow a failed Open.
void TBrowserSite::Close() {
  FActive.Reset();
  FBrowser.Reset();
  if (FObject) {
    FObject->Close(OLECLOSE_NOSAVE);
    FObject->SetClientSite(nullptr);
    FObject.Reset();
  }
}

void TBrowserSite::Focus() {
  RECT Area;
  GetClientRect(FHost, &Area);
  if (FObject) FObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, static_cast<IOleClientSite*>(this), 0, FHost, &Area);
}

void TBrowserSite::Resize() {
  RECT Area;
  GetClientRect(FHost, &Area);
  OnPosRectChange(&Area);
}

// S_OK alone counts as used up; any other result, or no active object yet, leaves the message to
// the caller's loop.
bool TBrowserSite::TranslateKey(MSG& Message) {
  return Message.message >= WM_KEYFIRST && Message.message <= WM_KEYLAST && FActive &&
         FActive->TranslateAccelerator(&Message) == S_OK;
}

STDMETHODIMP TBrowserSite::QueryInterface(REFIID Id, void** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  // Several bases derive from IUnknown, so the cast names one of them; COM identity requires the
  // same pointer for every IUnknown request.
  if (Id == IID_IUnknown || Id == IID_IOleClientSite)
    *Out = static_cast<IOleClientSite*>(this);
  else if (Id == IID_IOleWindow || Id == IID_IOleInPlaceSite)
    *Out = static_cast<IOleInPlaceSite*>(this);
  else if (Id == IID_IOleInPlaceUIWindow || Id == IID_IOleInPlaceFrame)
    *Out = static_cast<IOleInPlaceFrame*>(this);
  else if (Id == IID_IDocHostUIHandler)
    *Out = static_cast<IDocHostUIHandler*>(this);
  else if (Id == IID_IDispatch)
    *Out = static_cast<IDispatch*>(this);
  else
    return E_NOINTERFACE;
  AddRef();
  return S_OK;
}

STDMETHODIMP TBrowserSite::GetContainer(IOleContainer** Out) {
  *Out = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP TBrowserSite::GetWindow(WinHWND* Out) {
  *Out = FHost;
  return S_OK;
}

STDMETHODIMP TBrowserSite::GetWindowContext(IOleInPlaceFrame** Frame, IOleInPlaceUIWindow** Doc, LPRECT Position,
                                            LPRECT Clip, LPOLEINPLACEFRAMEINFO Info) {
  *Frame = static_cast<IOleInPlaceFrame*>(this);
  // The frame pointer handed out carries a reference that the caller releases.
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

// Serves both the control's own requests and Resize. The same rectangle is passed as position and
// clip, so nothing of the control is cut off.
STDMETHODIMP TBrowserSite::OnPosRectChange(LPCRECT Position) {
  TComRef<IOleInPlaceObject> InPlace;
  if (FObject && SUCCEEDED(FObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(InPlace.Receive()))))
    InPlace->SetObjectRects(Position, Position);
  return S_OK;
}

STDMETHODIMP TBrowserSite::SetActiveObject(IOleInPlaceActiveObject* Object, LPCOLESTR) {
  FActive.Reset();
  if (Object) {
    // The pointer passed in belongs to the caller, so a reference is taken before it is kept. A
    // null Object just clears the old one.
    Object->AddRef();
    *FActive.Receive() = Object;
  }
  return S_OK;
}

STDMETHODIMP TBrowserSite::GetHostInfo(DOCHOSTUIINFO* Info) {
  Info->cbSize = sizeof(DOCHOSTUIINFO);
  Info->dwFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_THEME;
  Info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  // Under a page that sets no background of its own, the window colour.
  const std::wstring Css = L"html,body{background-color:" + CssColour(FBackground) + L"}";
  // Counts the terminator too: 35 characters of CSS with a seven-character colour need 36 * 2 = 72
  // bytes.
  const size_t Bytes = (Css.size() + 1) * sizeof(wchar_t);
  // Allocated with the COM task allocator because the control frees the string. If that fails the
  // pointer stays null and the page goes without the host's style.
  Info->pchHostCss = static_cast<OLECHAR*>(CoTaskMemAlloc(Bytes));
  if (Info->pchHostCss) std::wmemcpy(Info->pchHostCss, Css.c_str(), Css.size() + 1);
  Info->pchHostNS = nullptr;
  return S_OK;
}

STDMETHODIMP TBrowserSite::GetOptionKeyPath(LPOLESTR* Key, DWORD) {
  *Key = nullptr;
  return S_FALSE;
}

STDMETHODIMP TBrowserSite::GetDropTarget(IDropTarget*, IDropTarget** Out) {
  *Out = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP TBrowserSite::GetExternal(IDispatch** Out) {
  *Out = nullptr;
  return S_FALSE;
}

STDMETHODIMP TBrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* Out) {
  *Out = nullptr;
  // S_FALSE with a null result tells the control to go on with the address unchanged.
  return S_FALSE;
}

STDMETHODIMP TBrowserSite::FilterDataObject(IDataObject*, IDataObject** Out) {
  *Out = nullptr;
  return S_FALSE;
}

STDMETHODIMP TBrowserSite::GetTypeInfoCount(UINT* Count) {
  *Count = 0;
  return S_OK;
}

}  // namespace win32
