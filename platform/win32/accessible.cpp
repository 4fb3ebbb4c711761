#include "platform/win32/accessible.h"

#include "platform/inbound/accessibility.h"

#include <algorithm>
#include <utility>

namespace win32 {

namespace {

// oleacc, loaded when a client first asks for an object: a run that no
// client looks at never loads it. The objects go to clients through COM.
struct TOleacc {
  // decltype takes each signature from the oleacc header without using the function itself, so
  // these fields create no link-time import of the DLL.
  decltype(&LresultFromObject) Lresult = nullptr;
  decltype(&CreateStdAccessibleObject) CreateStandard = nullptr;
  decltype(&AccessibleObjectFromWindow) FromWindow = nullptr;
};

const TOleacc* Oleacc() {
  static const TOleacc Loaded = [] {
    TOleacc Functions;
    if (!StartOle()) return Functions;
    const HMODULE Module = SystemLibrary(L"oleacc.dll");
    Functions.Lresult = LibraryFunction<decltype(Functions.Lresult)>(Module, "LresultFromObject");
    Functions.CreateStandard = LibraryFunction<decltype(Functions.CreateStandard)>(Module, "CreateStdAccessibleObject");
    Functions.FromWindow = LibraryFunction<decltype(Functions.FromWindow)>(Module, "AccessibleObjectFromWindow");
    return Functions;
  }();
  return Loaded.Lresult && Loaded.CreateStandard && Loaded.FromWindow ? &Loaded : nullptr;
}

// Out is not touched when oleacc is missing, so callers set their pointer to null first. Object
// ids such as OBJID_WINDOW are negative LONGs, hence the cast to the DWORD the function takes.
HRESULT ObjectFromWindow(WinHWND Window, LONG Id, REFIID Interface, void** Out) {
  const TOleacc* Functions = Oleacc();
  return Functions ? Functions->FromWindow(Window, static_cast<DWORD>(Id), Interface, Out) : E_FAIL;
}

// Takes over the caller's reference: there is no AddRef here, and the client gives the reference
// back when it clears the VARIANT.
VARIANT Dispatch(IDispatch* Object) {
  VARIANT V;
  VariantInit(&V);
  V.vt = VT_DISPATCH;
  V.pdispVal = Object;
  return V;
}

// A string for a client: S_FALSE, and no string, for an empty one.
HRESULT Give(const String& Text, BSTR* Out) {
  // Out keeps what the caller put there, so each caller nulls it before it gets here.
  if (Text.empty()) return S_FALSE;
  *Out = SysAllocStringLen(Wide(Text), static_cast<UINT>(Text.size()));
  return *Out ? S_OK : E_OUTOFMEMORY;
}

// The buffer has one place more than the reported length for the terminating zero. The reported
// length can exceed the real one, so the string is cut to the count actually copied; a failed copy
// gives an empty string.
String WindowText(WinHWND Window) {
  const int Length = GetWindowTextLengthW(Window);
  std::wstring Text(static_cast<size_t>(Length) + 1, L'\0');
  const int Copied = GetWindowTextW(Window, Text.data(), Length + 1);
  return String(reinterpret_cast<const char16_t*>(Text.data()), static_cast<size_t>(std::max(Copied, 0)));
}

// A window destroyed between being listed and being measured gets an empty rectangle instead of
// failing the whole list.
TRect ScreenRectOfWindow(WinHWND Window) {
  RECT R;
  return GetWindowRect(Window, &R) ? FromRect(R) : TRect{};
}

// The verb a reader names for a control's click.
const char16_t* ActionName(TAccessibleRole Role) {
  switch (Role) {
    case TAccessibleRole::PushButton: return u"Press";
    case TAccessibleRole::Link: return u"Jump";
    default: return u"Click";
  }
}

}  // namespace

// Also used to wrap plain numbers such as roles and states, which MSAA returns in the same VT_I4
// form as a child id.
VARIANT ChildId(LONG Id) {
  VARIANT V;
  VariantInit(&V);
  V.vt = VT_I4;
  V.lVal = Id;
  return V;
}

// None leaves the switch and shares the fallback, the client role, which is also the role the form
// reports for itself.
LONG MsaaRole(TAccessibleRole Role) {
  switch (Role) {
    case TAccessibleRole::Label: return ROLE_SYSTEM_STATICTEXT;
    case TAccessibleRole::PushButton: return ROLE_SYSTEM_PUSHBUTTON;
    case TAccessibleRole::Link: return ROLE_SYSTEM_LINK;
    case TAccessibleRole::Image: return ROLE_SYSTEM_GRAPHIC;
    case TAccessibleRole::None: break;
  }
  return ROLE_SYSTEM_CLIENT;
}

// ---- TAccessibleObject ---------------------------------------------------------

void TAccessibleObject::Disconnect() {
  if (!FWnd) return;
  FWnd = nullptr;
  Disconnected();
  // A client in another process holds the object through COM's stub, which
  // lets go of it here; the client's next call fails.
  CoDisconnectObject(static_cast<IAccessible*>(this), 0);
}

LRESULT TAccessibleObject::Answer(WPARAM WParam) {
  const TOleacc* Functions = Oleacc();
  if (!Functions || !Connected()) return 0;
  const LRESULT Result = Functions->Lresult(__uuidof(IAccessible), WParam, static_cast<IAccessible*>(this));
  // LresultFromObject reports failure as a negative HRESULT. That must not reach the client as if
  // it were an object, so it becomes zero, the reply of a window that offers none.
  return Result > 0 ? Result : 0;
}

STDMETHODIMP TAccessibleObject::QueryInterface(REFIID Id, void** Out) {
  if (!Out) return E_POINTER;
  // IUnknown, IDispatch and IAccessible share one base pointer. COM compares objects by their
  // IUnknown pointer, so that must be the same one at every request; IOleWindow is the second base
  // and has a different address.
  if (Id == IID_IUnknown || Id == IID_IDispatch || Id == __uuidof(IAccessible))
    *Out = static_cast<IAccessible*>(this);
  else if (Id == IID_IOleWindow)
    *Out = static_cast<IOleWindow*>(this);
  else {
    *Out = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

// The count is copied to a local because the member is gone after the delete.
STDMETHODIMP_(ULONG) TAccessibleObject::Release() {
  const ULONG Left = --FReferences;
  if (Left == 0) delete this;
  return Left;
}

STDMETHODIMP TAccessibleObject::GetTypeInfoCount(UINT* Count) {
  if (!Count) return E_POINTER;
  *Count = 0;
  return S_OK;
}

// Does not go through Call: FWnd is already null after Disconnect, so the client gets a null
// window together with the error.
STDMETHODIMP TAccessibleObject::GetWindow(WinHWND* Out) {
  if (!Out) return E_POINTER;
  *Out = FWnd;
  return Connected() ? S_OK : CO_E_OBJNOTCONNECTED;
}

// ---- TFormAccessible -------------------------------------------------------------

TComRef<TFormAccessible> TFormAccessible::Create(HWND Form, WinHWND Wnd, TScreenRectOf ScreenRectOf) {
  TComRef<TFormAccessible> Object;
  *Object.Receive() = new TFormAccessible(Form, Wnd, std::move(ScreenRectOf));
  return Object;
}

TFormAccessible::TFormAccessible(HWND Form, WinHWND Wnd, TScreenRectOf ScreenRectOf)
    : TAccessibleObject(Wnd), FForm(Form), FScreenRectOf(std::move(ScreenRectOf)) {}

TFormAccessible::~TFormAccessible() = default;

// Clicks still waiting are dropped along with their timer, so none reaches a form that is closing.
// Clearing the function also frees whatever it captured.
void TFormAccessible::Disconnected() {
  FForm = nullptr;
  FScreenRectOf = nullptr;
  FPendingClicks.clear();
  FClickTimer.reset();
}

// Both kinds of child are given screen rectangles so that they can be sorted together. With a
// control at top 10, left 50, a window at top 10, left 20 and a control at top 40, left 0, the
// window becomes child 1 and the controls 2 and 3.
std::vector<TFormAccessible::TChild> TFormAccessible::Children() const {
  std::vector<TChild> Children;
  for (backend::TAccessibleItem& Item : inbound::AccessibleItems(FForm)) {
    const TRect Place = FScreenRectOf(Item.Bounds);
    Children.push_back(TChild{std::move(Item), nullptr, Place});
  }
  // Hidden child windows are listed too and take up ids; accHitTest skips them itself.
  for (WinHWND Window = ::GetWindow(FWnd, GW_CHILD); Window; Window = ::GetWindow(Window, GW_HWNDNEXT))
    Children.push_back(TChild{{}, Window, ScreenRectOfWindow(Window)});
  // The controls come in reading order already; the windows take their
  // places among them.
  std::stable_sort(Children.begin(), Children.end(), [](const TChild& A, const TChild& B) {
    // Where top and left are both equal, the stable sort keeps the order of insertion, so drawn
    // controls come before windows and ids do not change between two calls on an unchanged form.
    return A.Place.Top != B.Place.Top ? A.Place.Top < B.Place.Top : A.Place.Left < B.Place.Left;
  });
  return Children;
}

// Valid ids run from 1 to the number of children: with three children, 0 is the form, 1 to 3 are
// entries 0 to 2 of the list, and 4 or -1 names nothing. Found points into Children and is valid
// only while that vector lives.
bool TFormAccessible::Find(const VARIANT& Id, const std::vector<TChild>& Children, const TChild*& Found) const {
  Found = nullptr;
  if (Id.vt != VT_I4) return false;
  if (Id.lVal == CHILDID_SELF) return true;
  if (Id.lVal < 1 || Id.lVal > static_cast<LONG>(Children.size())) return false;
  Found = &Children[static_cast<size_t>(Id.lVal) - 1];
  return true;
}

template <typename F>
HRESULT TFormAccessible::CallFor(const VARIANT& Id, F&& Answer) {
  return Call([&] {
    // The list is a local of the body, so the pointer passed to Answer holds for the length of the
    // call and must not be stored.
    const std::vector<TChild> All = Children();
    const TChild* Child = nullptr;
    return Find(Id, All, Child) ? Answer(Child) : E_INVALIDARG;
  });
}

HRESULT TFormAccessible::WindowObject(WinHWND Window, IAccessible** Out) const {
  *Out = nullptr;
  return ObjectFromWindow(Window, OBJID_WINDOW, __uuidof(IAccessible), reinterpret_cast<void**>(Out));
}

template <typename F>
HRESULT TFormAccessible::AskWindow(const TChild& Child, F&& Ask) const {
  TComRef<IAccessible> Object;
  const HRESULT Got = WindowObject(Child.Window, Object.Receive());
  // A success code without an object counts as failure too, so Ask never receives null.
  if (FAILED(Got) || !Object) return FAILED(Got) ? Got : E_FAIL;
  // The window's object numbers its children on its own, so the form's id for the window means
  // nothing to it; it is asked about itself.
  return Ask(Object.Get(), ChildId(CHILDID_SELF));
}

// A minimized window still counts as visible to IsWindowVisible, so that state is tested
// separately.
bool TFormAccessible::Shown() const { return IsWindowVisible(FWnd) && !IsIconic(FWnd); }

STDMETHODIMP TFormAccessible::get_accParent(IDispatch** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  // The parent of the client area is the system's object for the same window, the one that covers
  // the frame.
  return Call([&] { return ObjectFromWindow(FWnd, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(Out)); });
}

STDMETHODIMP TFormAccessible::get_accChildCount(LONG* Count) {
  if (!Count) return E_POINTER;
  *Count = 0;
  return Call([&] {
    *Count = static_cast<LONG>(Children().size());
    return S_OK;
  });
}

STDMETHODIMP TFormAccessible::get_accChild(VARIANT Id, IDispatch** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return CallFor(Id, [&](const TChild* Child) {
    // The form is not its own child, so CHILDID_SELF is refused here although Find accepts it.
    if (!Child) return E_INVALIDARG;
    // A control the form draws is a simple element, reached through this object.
    if (!Child->Window) return S_FALSE;
    return ObjectFromWindow(Child->Window, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(Out));
  });
}

STDMETHODIMP TFormAccessible::get_accName(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return CallFor(Id, [&](const TChild* Child) {
    // The form itself goes by its window text; an untitled form answers S_FALSE with no string.
    if (!Child) return Give(WindowText(FWnd), Out);
    if (Child->Window)
      return AskWindow(*Child, [&](IAccessible* A, VARIANT Self) { return A->get_accName(Self, Out); });
    return Give(Child->Item.Name, Out);
  });
}

STDMETHODIMP TFormAccessible::get_accValue(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return CallFor(Id, [&](const TChild* Child) {
    if (Child && Child->Window)
      return AskWindow(*Child, [&](IAccessible* A, VARIANT Self) { return A->get_accValue(Self, Out); });
    // Neither the form nor a control it draws has a value; only child windows can report one.
    return S_FALSE;
  });
}

STDMETHODIMP TFormAccessible::get_accDescription(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return CallFor(Id, [&](const TChild* Child) {
    if (!Child) return S_FALSE;
    if (Child->Window)
      return AskWindow(*Child, [&](IAccessible* A, VARIANT Self) { return A->get_accDescription(Self, Out); });
    return Give(Child->Item.Description, Out);
  });
}

STDMETHODIMP TFormAccessible::get_accRole(VARIANT Id, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return CallFor(Id, [&](const TChild* Child) {
    if (Child && Child->Window)
      return AskWindow(*Child, [&](IAccessible* A, VARIANT Self) { return A->get_accRole(Self, Out); });
    *Out = ChildId(Child ? MsaaRole(Child->Item.Role) : ROLE_SYSTEM_CLIENT);
    return S_OK;
  });
}

STDMETHODIMP TFormAccessible::get_accState(VARIANT Id, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return CallFor(Id, [&](const TChild* Child) {
    if (Child && Child->Window)
      return AskWindow(*Child, [&](IAccessible* A, VARIANT Self) { return A->get_accState(Self, Out); });
    // Bits are added to a base of zero, the normal state. A disabled link on a shown form gives
    // UNAVAILABLE and LINKED together; on a minimized form INVISIBLE is added to them.
    LONG State = Shown() ? 0 : STATE_SYSTEM_INVISIBLE;
    if (!Child) {
      State |= STATE_SYSTEM_FOCUSABLE;
      if (GetFocus() == FWnd) State |= STATE_SYSTEM_FOCUSED;
    } else {
      if (!Child->Item.Enabled) State |= STATE_SYSTEM_UNAVAILABLE;
      if (Child->Item.Role == TAccessibleRole::Link) State |= STATE_SYSTEM_LINKED;
      if (Child->Item.Role == TAccessibleRole::Label) State |= STATE_SYSTEM_READONLY;
    }
    *Out = ChildId(State);
    return S_OK;
  });
}

STDMETHODIMP TFormAccessible::get_accHelp(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  // Nothing has help text, but going through CallFor still gives an unknown id E_INVALIDARG rather
  // than S_FALSE.
  return CallFor(Id, [](const TChild*) { return S_FALSE; });
}

STDMETHODIMP TFormAccessible::get_accHelpTopic(BSTR* File, VARIANT, LONG* Topic) {
  // Unlike the other methods, this one accepts null for either out parameter and clears only those
  // given.
  if (File) *File = nullptr;
  if (Topic) *Topic = 0;
  return Call([] { return DISP_E_MEMBERNOTFOUND; });
}

STDMETHODIMP TFormAccessible::get_accKeyboardShortcut(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return CallFor(Id, [&](const TChild* Child) {
    if (Child && Child->Window)
      return AskWindow(*Child, [&](IAccessible* A, VARIANT Self) { return A->get_accKeyboardShortcut(Self, Out); });
    return S_FALSE;
  });
}

// The controls the form draws take no keyboard focus; a child window that
// holds it, or holds a window that does, is the focused child.
STDMETHODIMP TFormAccessible::get_accFocus(VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Call([&] {
    WinHWND Focus = GetFocus();
    if (Focus == FWnd) {
      *Out = ChildId(CHILDID_SELF);
      return S_OK;
    }
    // The check also guards the climb that follows: a window inside the form reaches a direct
    // child of it by way of its parents. If the focus is in a window nested within the page's
    // window, the page's window is the answer.
    if (!Focus || !IsChild(FWnd, Focus)) return S_FALSE;
    while (GetParent(Focus) != FWnd) Focus = GetParent(Focus);
    // A plain pointer, because its reference passes into the VARIANT and must not be released
    // here.
    IDispatch* Object = nullptr;
    const HRESULT Got = ObjectFromWindow(Focus, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(&Object));
    if (FAILED(Got)) return Got;
    *Out = Dispatch(Object);
    return S_OK;
  });
}

STDMETHODIMP TFormAccessible::get_accSelection(VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Call([] { return S_FALSE; });
}

STDMETHODIMP TFormAccessible::get_accDefaultAction(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return CallFor(Id, [&](const TChild* Child) {
    if (!Child) return S_FALSE;
    if (Child->Window)
      return AskWindow(*Child, [&](IAccessible* A, VARIANT Self) { return A->get_accDefaultAction(Self, Out); });
    // A disabled control still names its action, while accDoDefaultAction refuses to perform it.
    return Child->Item.Clickable ? Give(ActionName(Child->Item.Role), Out) : S_FALSE;
  });
}

STDMETHODIMP TFormAccessible::accSelect(LONG Flags, VARIANT Id) {
  return CallFor(Id, [&](const TChild* Child) {
    if (Child && Child->Window)
      return AskWindow(*Child, [&](IAccessible* A, VARIANT Self) { return A->accSelect(Flags, Self); });
    return DISP_E_MEMBERNOTFOUND;
  });
}

STDMETHODIMP TFormAccessible::accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, VARIANT Id) {
  // All four pointers are checked before any is written, so a refused call changes nothing.
  if (!Left || !Top || !Width || !Height) return E_POINTER;
  *Left = *Top = *Width = *Height = 0;
  return CallFor(Id, [&](const TChild* Child) {
    TRect Place;
    if (Child) {
      Place = Child->Place;
    } else {
      RECT Client;
      POINT Origin{0, 0};
      if (!GetClientRect(FWnd, &Client) || !ClientToScreen(FWnd, &Origin)) return E_FAIL;
      // GetClientRect always gives left and top as zero, so right and bottom are the width and
      // height, placed at the client area's origin on the screen.
      Place = Bounds(Origin.x, Origin.y, Client.right, Client.bottom);
    }
    *Left = Place.Left;
    *Top = Place.Top;
    *Width = Place.Width();
    *Height = Place.Height();
    return S_OK;
  });
}

STDMETHODIMP TFormAccessible::accNavigate(LONG Direction, VARIANT Start, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Call([&] {
    const std::vector<TChild> All = Children();
    const TChild* From = nullptr;
    if (!Find(Start, All, From)) return E_INVALIDARG;
    // Siblings by the order of the children; the object's own siblings are
    // its window's to say.
    LONG To = 0;
    const LONG Count = static_cast<LONG>(All.size());
    // The distance from the start of the list gives the position back, and one more makes it the
    // id: entry 1 is child 2.
    const LONG At = From ? static_cast<LONG>(From - All.data()) + 1 : CHILDID_SELF;
    // To stays 0 when there is nothing in that direction. With three children, next from 2 is 3
    // and from 3 is 0; previous from 1 is 0. Children lead to no children of their own here, so
    // first and last child count only from the form. Directions by position, such as up or left,
    // answer S_FALSE.
    switch (Direction) {
      case NAVDIR_FIRSTCHILD: To = From ? 0 : (Count > 0 ? 1 : 0); break;
      case NAVDIR_LASTCHILD: To = From ? 0 : Count; break;
      case NAVDIR_NEXT: To = From && At < Count ? At + 1 : 0; break;
      case NAVDIR_PREVIOUS: To = From && At > 1 ? At - 1 : 0; break;
      default: return S_FALSE;
    }
    if (To == 0) return S_FALSE;
    const TChild& Found = All[static_cast<size_t>(To) - 1];
    if (!Found.Window) {
      *Out = ChildId(To);
      return S_OK;
    }
    IDispatch* Object = nullptr;
    const HRESULT Got = ObjectFromWindow(Found.Window, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(&Object));
    if (FAILED(Got)) return Got;
    *Out = Dispatch(Object);
    return S_OK;
  });
}

// Child windows lie above the controls the form draws.
STDMETHODIMP TFormAccessible::accHitTest(LONG X, LONG Y, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Call([&] {
    POINT Client{X, Y};
    RECT Area;
    // ScreenToClient changes Client in place, so the original X and Y are used again below, where
    // the children's rectangles are in screen coordinates. PtInRect leaves out the right and
    // bottom edges.
    if (!Shown() || !ScreenToClient(FWnd, &Client) || !GetClientRect(FWnd, &Area) || !PtInRect(&Area, Client))
      return S_FALSE;
    const TPoint At = Point(X, Y);
    const std::vector<TChild> All = Children();
    // Two passes: all windows are tried before any drawn control, whatever their order in the
    // list, and the first hit in reading order wins within each pass.
    for (const TChild& Child : All) {
      if (!Child.Window || !IsWindowVisible(Child.Window) || !Child.Place.Contains(At)) continue;
      IDispatch* Object = nullptr;
      const HRESULT Got =
          ObjectFromWindow(Child.Window, OBJID_WINDOW, IID_IDispatch, reinterpret_cast<void**>(&Object));
      if (FAILED(Got)) return Got;
      *Out = Dispatch(Object);
      return S_OK;
    }
    for (size_t I = 0; I < All.size(); ++I) {
      if (All[I].Window || !All[I].Place.Contains(At)) continue;
      *Out = ChildId(static_cast<LONG>(I) + 1);
      return S_OK;
    }
    *Out = ChildId(CHILDID_SELF);
    return S_OK;
  });
}

STDMETHODIMP TFormAccessible::accDoDefaultAction(VARIANT Id) {
  return CallFor(Id, [&](const TChild* Child) {
    if (!Child) return DISP_E_MEMBERNOTFOUND;
    if (Child->Window)
      return AskWindow(*Child, [](IAccessible* A, VARIANT Self) { return A->accDoDefaultAction(Self); });
    if (!Child->Item.Clickable || !Child->Item.Enabled) return DISP_E_MEMBERNOTFOUND;
    // The key is queued rather than the id or the pointer: the list dies with this call, and
    // positions may have changed by the time the click runs.
    FPendingClicks.push_back(Child->Item.Key);
    // One timer serves all waiting clicks. Two requests before it fires queue two keys, and both
    // are clicked, in order.
    if (!FClickTimer) FClickTimer = backend::Current().CreateTimer(0, [this] { RunPendingClicks(); });
    return S_OK;
  });
}

void TFormAccessible::RunPendingClicks() {
  // A click may close the window, which cuts this object off and may let go
  // of the last reference to it.
  AddRef();
  // The list and the timer are emptied before the first click. A handler may run its own message
  // loop, and a request that arrives then must start a new list and a new timer.
  const std::vector<std::uintptr_t> Keys = std::exchange(FPendingClicks, {});
  FClickTimer.reset();
  for (const std::uintptr_t Key : Keys)
    if (Connected()) inbound::AccessibleClick(FForm, Key);
  // May delete this object, so nothing may touch a member after it.
  Release();
}

// ---- TChildAccessible -------------------------------------------------------------

TComRef<TChildAccessible> TChildAccessible::Create(WinHWND Wnd, HWND Field) {
  TComRef<TChildAccessible> Object;
  const TOleacc* Functions = Oleacc();
  TComRef<IAccessible> Standard;
  if (!Functions ||
      FAILED(Functions->CreateStandard(Wnd, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(Standard.Receive()))) ||
      !Standard)
    return Object;
  *Object.Receive() = new TChildAccessible(Wnd, std::move(Standard), Field);
  return Object;
}

TChildAccessible::TChildAccessible(WinHWND Wnd, TComRef<IAccessible> Standard, HWND Field)
    : TAccessibleObject(Wnd), FStandard(std::move(Standard)), FField(Field) {}

// FStandard is null from here on. The calls that use it go through Call, which turns them away
// first because FWnd was cleared before this ran.
void TChildAccessible::Disconnected() {
  FStandard.Reset();
  FField = nullptr;
}

STDMETHODIMP TChildAccessible::get_accName(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  // The given name applies to the window itself; parts inside it, and any window without a given
  // name, keep the system's names.
  if (FName.empty() || Id.vt != VT_I4 || Id.lVal != CHILDID_SELF)
    return Standard([&](IAccessible* A) { return A->get_accName(Id, Out); });
  return Call([&] { return Give(FName, Out); });
}

STDMETHODIMP TChildAccessible::get_accValue(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  // Without a field, or for a part of the window, the system's object answers.
  if (!FField || Id.vt != VT_I4 || Id.lVal != CHILDID_SELF)
    return Standard([&](IAccessible* A) { return A->get_accValue(Id, Out); });
  return Call([&] {
    const std::optional<String> Value = inbound::AccessibleValue(FField);
    // No value from the class layer is reported as a refusal, so the client can tell it from a
    // field that is merely empty.
    if (!Value) return E_ACCESSDENIED;
    // An empty field has an empty value, not none.
    *Out = SysAllocStringLen(Wide(*Value), static_cast<UINT>(Value->size()));
    return *Out ? S_OK : E_OUTOFMEMORY;
  });
}

STDMETHODIMP TChildAccessible::get_accParent(IDispatch** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  // Clearing the out parameter before asking matters for a disconnected object: the system's
  // object is then never called, and the client would otherwise read an unset pointer. The methods
  // below do the same.
  return Standard([&](IAccessible* A) { return A->get_accParent(Out); });
}

STDMETHODIMP TChildAccessible::get_accChildCount(LONG* Count) {
  if (!Count) return E_POINTER;
  *Count = 0;
  return Standard([&](IAccessible* A) { return A->get_accChildCount(Count); });
}

STDMETHODIMP TChildAccessible::get_accChild(VARIANT Id, IDispatch** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  // The id goes on unchanged, since the numbering here is that of the system's object, not the
  // form's.
  return Standard([&](IAccessible* A) { return A->get_accChild(Id, Out); });
}

STDMETHODIMP TChildAccessible::get_accDescription(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return Standard([&](IAccessible* A) { return A->get_accDescription(Id, Out); });
}

STDMETHODIMP TChildAccessible::get_accRole(VARIANT Id, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Standard([&](IAccessible* A) { return A->get_accRole(Id, Out); });
}

STDMETHODIMP TChildAccessible::get_accState(VARIANT Id, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Standard([&](IAccessible* A) { return A->get_accState(Id, Out); });
}

STDMETHODIMP TChildAccessible::get_accHelp(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return Standard([&](IAccessible* A) { return A->get_accHelp(Id, Out); });
}

STDMETHODIMP TChildAccessible::get_accHelpTopic(BSTR* File, VARIANT Id, LONG* Topic) {
  if (File) *File = nullptr;
  if (Topic) *Topic = 0;
  // Null pointers are passed on as given; how they are treated is left to the system's object.
  return Standard([&](IAccessible* A) { return A->get_accHelpTopic(File, Id, Topic); });
}

STDMETHODIMP TChildAccessible::get_accKeyboardShortcut(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return Standard([&](IAccessible* A) { return A->get_accKeyboardShortcut(Id, Out); });
}

STDMETHODIMP TChildAccessible::get_accFocus(VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Standard([&](IAccessible* A) { return A->get_accFocus(Out); });
}

STDMETHODIMP TChildAccessible::get_accSelection(VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Standard([&](IAccessible* A) { return A->get_accSelection(Out); });
}

STDMETHODIMP TChildAccessible::get_accDefaultAction(VARIANT Id, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return Standard([&](IAccessible* A) { return A->get_accDefaultAction(Id, Out); });
}

STDMETHODIMP TChildAccessible::accSelect(LONG Flags, VARIANT Id) {
  return Standard([&](IAccessible* A) { return A->accSelect(Flags, Id); });
}

STDMETHODIMP TChildAccessible::accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height, VARIANT Id) {
  if (!Left || !Top || !Width || !Height) return E_POINTER;
  *Left = *Top = *Width = *Height = 0;
  return Standard([&](IAccessible* A) { return A->accLocation(Left, Top, Width, Height, Id); });
}

STDMETHODIMP TChildAccessible::accNavigate(LONG Direction, VARIANT Start, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Standard([&](IAccessible* A) { return A->accNavigate(Direction, Start, Out); });
}

STDMETHODIMP TChildAccessible::accHitTest(LONG X, LONG Y, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Standard([&](IAccessible* A) { return A->accHitTest(X, Y, Out); });
}

STDMETHODIMP TChildAccessible::accDoDefaultAction(VARIANT Id) {
  // Runs within the client's call, unlike a click on a drawn control, which TFormAccessible
  // queues.
  return Standard([&](IAccessible* A) { return A->accDoDefaultAction(Id); });
}

}  // namespace win32
