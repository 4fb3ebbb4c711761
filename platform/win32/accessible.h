// What assistive technology (MSAA, and UI Automation through its MSAA proxy)
// finds in a form's windows: the form's client area as an object whose
// children are the controls the form draws itself and its child windows, and
// a child window's own object (the system's) under the name and value the
// class layer gives it. The objects ask the class layer again on every call
// and keep no copy. A client may hold one after its window is gone: it is
// then cut off, and every call answers CO_E_OBJNOTCONNECTED.
#pragma once

#include "platform/backend/accessibility.h"
#include "platform/win32/native.h"

#include "platform/gdi/comref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace win32 {

// The MSAA role of a control the form draws.
LONG MsaaRole(TAccessibleRole Role);

// Whether WM_GETOBJECT's LParam asks for the window's client object, the one
// a window answers for itself.
inline bool AsksForClient(LPARAM LParam) { return static_cast<LONG>(static_cast<DWORD>(LParam)) == OBJID_CLIENT; }

// The interfaces and the lifetime every object here shares.
class TAccessibleObject : public IAccessible, public IOleWindow {
 public:
  TAccessibleObject(const TAccessibleObject&) = delete;
  TAccessibleObject& operator=(const TAccessibleObject&) = delete;

  // The window is going: the object lets go of it and of the class layer,
  // and clients in other processes lose their connection.
  void Disconnect();
  bool Connected() const { return FWnd != nullptr; }
  // The answer to WM_GETOBJECT (WParam as the message gave it) that hands
  // the object to the client asking; zero where oleacc cannot be had.
  LRESULT Answer(WPARAM WParam);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID Id, void** Out) override;
  STDMETHODIMP_(ULONG) AddRef() override { return ++FReferences; }
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch: no type information; clients call IAccessible directly.
  STDMETHODIMP GetTypeInfoCount(UINT* Count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IOleWindow: the window the object stands for.
  STDMETHODIMP GetWindow(WinHWND* Out) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

  // Names and values are set through the class layer, not by clients.
  STDMETHODIMP put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  STDMETHODIMP put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 protected:
  explicit TAccessibleObject(WinHWND Wnd) : FWnd(Wnd) {}
  virtual ~TAccessibleObject() = default;
  // What the object lets go of besides its window.
  virtual void Disconnected() {}

  // Runs Body for a client's call: CO_E_OBJNOTCONNECTED once disconnected,
  // E_FAIL for an exception, never one into the caller.
  template <typename F>
  HRESULT Call(F&& Body) noexcept {
    if (!Connected()) return CO_E_OBJNOTCONNECTED;
    return backend::RunCallback<HRESULT>("accessible object", E_FAIL, std::forward<F>(Body));
  }

  WinHWND FWnd;

 private:
  ULONG FReferences = 1;
};

// The VARIANT that names a child by its id (CHILDID_SELF: the object itself).
VARIANT ChildId(LONG Id);

// A form's client area. Its children, in reading order (top to bottom, then
// left to right, on the screen), are the controls the form draws, as simple
// elements, and the form's child windows (edits, the page), as the system's
// window objects; child id N is the Nth of them as they are at the call.
// A control's default action is a click, run from the message loop after the
// call returns (its handler may open a modal box, and the client waits for
// the answer).
class TFormAccessible final : public TAccessibleObject {
 public:
  // A rectangle of the client area, in the class layer's units, on the screen.
  using TScreenRectOf = std::function<TRect(const TRect&)>;

  static TComRef<TFormAccessible> Create(HWND Form, WinHWND Wnd, TScreenRectOf ScreenRectOf);

  STDMETHODIMP get_accParent(IDispatch** Out) override;
  STDMETHODIMP get_accChildCount(LONG* Count) override;
  STDMETHODIMP get_accChild(VARIANT Child, IDispatch** Out) override;
  STDMETHODIMP get_accName(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accValue(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accDescription(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accRole(VARIANT Child, VARIANT* Out) override;
  STDMETHODIMP get_accState(VARIANT Child, VARIANT* Out) override;
  STDMETHODIMP get_accHelp(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override;
  STDMETHODIMP get_accKeyboardShortcut(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accFocus(VARIANT* Out) override;
  STDMETHODIMP get_accSelection(VARIANT* Out) override;
  STDMETHODIMP get_accDefaultAction(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP accSelect(LONG Flags, VARIANT Child) override;
  STDMETHODIMP accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, VARIANT Child) override;
  STDMETHODIMP accNavigate(LONG Direction, VARIANT Start, VARIANT* Out) override;
  STDMETHODIMP accHitTest(LONG X, LONG Y, VARIANT* Out) override;
  STDMETHODIMP accDoDefaultAction(VARIANT Child) override;

 private:
  // One child: a control the form draws (Window null) or a child window.
  struct TChild {
    backend::TAccessibleItem Item;
    WinHWND Window = nullptr;
    // On the screen.
    TRect Place;
  };

  TFormAccessible(HWND Form, WinHWND Wnd, TScreenRectOf ScreenRectOf);
  ~TFormAccessible() override;
  void Disconnected() override;
  std::vector<TChild> Children() const;
  // The child Id names now; null for the object itself. False for an id
  // that names nothing.
  bool Find(const VARIANT& Id, const std::vector<TChild>& Children, const TChild*& Found) const;
  // Runs Answer(child Id names, null for the object itself) for a client's
  // call; E_INVALIDARG for an id that names nothing.
  template <typename F>
  HRESULT CallFor(const VARIANT& Id, F&& Answer);
  // The system's object for a child window.
  HRESULT WindowObject(WinHWND Window, IAccessible** Out) const;
  // A property of a child window, asked of its own object.
  template <typename F>
  HRESULT AskWindow(const TChild& Child, F&& Ask) const;
  bool Shown() const;
  void RunPendingClicks();

  HWND FForm;
  TScreenRectOf FScreenRectOf;
  std::vector<std::uintptr_t> FPendingClicks;
  std::unique_ptr<backend::NativeTimer> FClickTimer;
};

// A child window's object: the system's own for the window (the EDIT's, the
// page host's), answering with the name the class layer gives it and, for an
// edit, with the field's value as the class layer has it (what was typed,
// never the tip the EDIT holds while it shows).
class TChildAccessible final : public TAccessibleObject {
 public:
  // Null when the system has no object for the window. Field is the edit
  // whose value the window presents, or null.
  static TComRef<TChildAccessible> Create(WinHWND Wnd, HWND Field);
  // Empty: the system's name.
  void SetName(const String& Name) { FName = Name; }

  STDMETHODIMP get_accParent(IDispatch** Out) override;
  STDMETHODIMP get_accChildCount(LONG* Count) override;
  STDMETHODIMP get_accChild(VARIANT Child, IDispatch** Out) override;
  STDMETHODIMP get_accName(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accValue(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accDescription(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accRole(VARIANT Child, VARIANT* Out) override;
  STDMETHODIMP get_accState(VARIANT Child, VARIANT* Out) override;
  STDMETHODIMP get_accHelp(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override;
  STDMETHODIMP get_accKeyboardShortcut(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP get_accFocus(VARIANT* Out) override;
  STDMETHODIMP get_accSelection(VARIANT* Out) override;
  STDMETHODIMP get_accDefaultAction(VARIANT Child, BSTR* Out) override;
  STDMETHODIMP accSelect(LONG Flags, VARIANT Child) override;
  STDMETHODIMP accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, VARIANT Child) override;
  STDMETHODIMP accNavigate(LONG Direction, VARIANT Start, VARIANT* Out) override;
  STDMETHODIMP accHitTest(LONG X, LONG Y, VARIANT* Out) override;
  STDMETHODIMP accDoDefaultAction(VARIANT Child) override;

 private:
  TChildAccessible(WinHWND Wnd, TComRef<IAccessible> Standard, HWND Field);
  void Disconnected() override;
  // A call left to the system's object.
  template <typename F>
  HRESULT Standard(F&& Ask) {
    return Call([&] { return Ask(FStandard.Get()); });
  }

  TComRef<IAccessible> FStandard;
  HWND FField;
  String FName;
};

}  // namespace win32
