// The site of the system's web browser control in a page window: the client
// site, in-place site and frame of OLE's in-place activation, and the
// document host's UI handler (no 3-D border, the window colour under every
// page, no context menu of its own). Its lifetime is its owner's, not its
// reference count's: the control is let go before it goes.
#pragma once

#include "platform/win32/native.h"

#include "platform/gdi/comref.h"

namespace win32 {

class TBrowserSite final : public IOleClientSite,
                           public IOleInPlaceSite,
                           public IOleInPlaceFrame,
                           public IDocHostUIHandler,
                           public IDispatch {
 public:
  TBrowserSite(WinHWND Host, TColor Background);
  ~TBrowserSite();
  TBrowserSite(const TBrowserSite&) = delete;
  TBrowserSite& operator=(const TBrowserSite&) = delete;

  // Makes the control and activates it in place over the host's client
  // area; false when that failed, and nothing is left open.
  bool Open();
  // The open control.
  IWebBrowser2* Browser() const { return FBrowser.Get(); }
  WinHWND Host() const { return FHost; }

  // Gives the page the keyboard focus: the control becomes UI-active, which
  // focuses its document.
  void Focus();
  // Fits the control to the host's client area again.
  void Resize();
  void SetBackground(TColor Color) { FBackground = Color; }
  // Offers a key message to the control's own handling of keys (Tab within
  // the page, the editing keys); true when it used the message up.
  bool TranslateKey(MSG& Message);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID Id, void** Out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++FReferences; }
  STDMETHODIMP_(ULONG) Release() override { return FReferences > 1 ? --FReferences : 1; }

  // IOleClientSite
  STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
  STDMETHODIMP GetContainer(IOleContainer** Out) override;
  STDMETHODIMP ShowObject() override { return S_OK; }
  STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
  STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

  // IOleWindow, for the in-place site and the frame alike
  STDMETHODIMP GetWindow(WinHWND* Out) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
  STDMETHODIMP OnUIActivate() override { return S_OK; }
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** Frame, IOleInPlaceUIWindow** Doc, LPRECT Position, LPRECT Clip,
                                LPOLEINPLACEFRAMEINFO Info) override;
  STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
  STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
  STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
  STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
  STDMETHODIMP OnPosRectChange(LPCRECT Position) override;

  // IOleInPlaceUIWindow and IOleInPlaceFrame: no menus, tool bars or status
  // line of the control's own.
  STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return OLE_E_INVALIDRECT; }
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* Object, LPCOLESTR) override;
  STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
  STDMETHODIMP SetMenu(HMENU, HOLEMENU, WinHWND) override { return S_OK; }
  STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
  STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
  STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

  // IDocHostUIHandler
  STDMETHODIMP ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override { return S_FALSE; }
  STDMETHODIMP GetHostInfo(DOCHOSTUIINFO* Info) override;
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
  STDMETHODIMP GetOptionKeyPath(LPOLESTR* Key, DWORD) override;
  STDMETHODIMP GetDropTarget(IDropTarget*, IDropTarget** Out) override;
  STDMETHODIMP GetExternal(IDispatch** Out) override;
  STDMETHODIMP TranslateUrl(DWORD, LPWSTR, LPWSTR* Out) override;
  STDMETHODIMP FilterDataObject(IDataObject*, IDataObject** Out) override;

  // IDispatch, through which the control reads its container's ambient
  // properties. The site sets none: every one is answered without a value.
  STDMETHODIMP GetTypeInfoCount(UINT* Count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return S_OK; }

 private:
  bool Fail();
  void Close();

  WinHWND FHost;
  TColor FBackground;
  ULONG FReferences = 1;
  TComRef<IOleObject> FObject;
  TComRef<IWebBrowser2> FBrowser;
  TComRef<IOleInPlaceActiveObject> FActive;
};

}  // namespace win32
