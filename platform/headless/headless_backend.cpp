/*
 * Keeps windows, edits, web views and timers in memory, so a program can run without a display.
 * The caller owns each native that Backend creates, while Backend lists it by plain pointer until
 * its destructor takes it out. Calls from the program set fields or are recorded; the user, mouse
 * and key helpers change the same fields and report through inbound under the native's Handle.
 * Timers fire only inside AdvanceTime. The focused edit and the stacking counter belong to the
 * whole file, not to one Backend.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/base/messages.h"
#include "platform/png/pngimage.h"

namespace headless {

namespace {

// Edits and web views draw from this one counter, so their ZOrder values can be compared with each
// other; the higher one is nearer the front.
int ZCounter = 0;
// Null when no edit has the focus. It is shared by the edits of all windows and owns nothing, so
// the Edit destructor has to clear it.
Edit* FocusedEdit = nullptr;

template <typename T>
void Forget(std::vector<T*>& List, T* Item) {
  // The remaining items keep their order, which the lists promise to be that of creation. An item
  // that is not listed changes nothing.
  List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

bool IsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

}  // namespace

// Backend

class TimerHandle : public backend::NativeTimer {
 public:
  TimerHandle(std::function<void()> Release) : FRelease(std::move(Release)) {}
  // Destroying the handle is what stops the timer.
  ~TimerHandle() override { FRelease(); }
  // A copy would run FRelease a second time.
  TimerHandle(const TimerHandle&) = delete;
  TimerHandle& operator=(const TimerHandle&) = delete;

 private:
  std::function<void()> FRelease;
};

Backend::Backend() = default;
Backend::~Backend() = default;

std::unique_ptr<backend::NativeWindow> Backend::CreateWindow(HWND Handle) {
  auto W = std::make_unique<Window>(*this, Handle);
  // The list gets a plain pointer and the caller the ownership. The window's destructor reaches
  // back into this backend, so the backend must outlive it; the same holds for edits and web
  // views.
  FWindows.push_back(W.get());
  return W;
}

std::unique_ptr<backend::NativeEdit> Backend::CreateEdit(backend::NativeWindow& Parent, HWND Handle) {
  // The cast is unchecked: Parent must be a headless Window.
  auto E = std::make_unique<Edit>(*this, static_cast<Window&>(Parent), Handle);
  FEdits.push_back(E.get());
  return E;
}

std::unique_ptr<backend::NativeWebView> Backend::CreateWebView(backend::NativeWindow& Parent, HWND Handle) {
  auto V = std::make_unique<WebView>(*this, static_cast<Window&>(Parent), Handle);
  FWebViews.push_back(V.get());
  return V;
}

std::unique_ptr<backend::NativeTimer> Backend::CreateTimer(unsigned Interval, std::function<void()> Tick) {
  int Id = FNextTimer++;
  // An interval of 0 becomes 1. With 0 the timer would stay due at the same moment and AdvanceTime
  // would never finish.
  auto Entry = std::make_shared<TimerEntry>(TimerEntry{std::max(Interval, 1u), FNow + std::max(Interval, 1u),
                                                       std::move(Tick), true});
  FTimers[Id] = Entry;
  // The handle uses this backend when it is destroyed, so it must go first.
  return std::make_unique<TimerHandle>([this, Id] {
    auto It = FTimers.find(Id);
    if (It == FTimers.end()) return;
    It->second->Alive = false;
    FTimers.erase(It);
  });
}

int Backend::LiveTimers() const { return static_cast<int>(FTimers.size()); }

void Backend::AdvanceTime(unsigned Milliseconds) {
  // With timers of 10 and 15 started at 0, advancing by 30 fires the first at 10, the second at
  // 15, the first at 20, then both at 30.
  unsigned long long Target = FNow + Milliseconds;
  for (;;) {
    std::shared_ptr<TimerEntry> Next;
    // The search starts over after each tick, since a tick may add or release timers. Entries are
    // visited by rising Id and only an earlier Due wins, so on a tie the older timer goes first.
    for (auto& [Id, Entry] : FTimers)
      if (Entry->Alive && Entry->Due <= Target && (!Next || Entry->Due < Next->Due)) Next = Entry;
    if (!Next) break;
    // During a tick the clock shows the moment the timer fell due, not the target.
    FNow = Next->Due;
    Next->Due += Next->Interval;
    // A tick may release its own timer. Next keeps the entry alive and this copy keeps the
    // function alive until the call returns.
    auto Tick = Next->Tick;
    Tick();
  }
  FNow = Target;
}

int Backend::ShowMessageBox(backend::NativeWindow* Owner, const String& Text, const String& Caption,
                            unsigned Type) {
  // Recorded before the callback runs, so the callback already finds the box in MessageBoxes. The
  // answer is IDOK whatever Type asks for.
  MessageBoxes.push_back(MessageBoxRecord{Owner, Text, Caption, Type});
  if (OnMessageBox) OnMessageBox(MessageBoxes.back());
  return IDOK;
}

bool Backend::OpenUri(const String& Uri) {
  // The address is recorded even when the call is set to fail.
  OpenedUris.push_back(Uri);
  return OpenUriSucceeds;
}

Window* Backend::WindowOf(HWND Handle) const {
  for (Window* W : FWindows)
    if (W->Handle == Handle) return W;
  return nullptr;
}

Edit* Backend::EditOf(HWND Handle) const {
  for (Edit* E : FEdits)
    if (E->Handle == Handle) return E;
  return nullptr;
}

WebView* Backend::WebViewOf(HWND Handle) const {
  for (WebView* V : FWebViews)
    if (V->Handle == Handle) return V;
  return nullptr;
}

Backend& Install() {
  RegisterPngFormat();
  auto Instance = std::make_unique<Backend>();
  Backend& Ref = *Instance;
  // The focus may still name an edit of the backend being replaced, and a new backend starts with
  // none.
  FocusedEdit = nullptr;
  backend::SetBackend(std::move(Instance));
  return Ref;
}

// Throws std::bad_cast when the current backend is not a headless one.
Backend& Current() { return dynamic_cast<Backend&>(backend::Current()); }

// Window

Window::Window(Backend& Owner, HWND Handle) : Handle(Handle), FOwner(Owner) {}

Window::~Window() { Forget(FOwner.FWindows, this); }

void Window::SetBounds(const TRect& ScreenBounds) {
  Bounds = ScreenBounds;
  // A maximized window keeps its old NormalBounds, so going back to normal returns it to the place
  // it had before.
  if (State == wsNormal) NormalBounds = ScreenBounds;
}

void Window::Show() {
  Shown = true;
  Invalidate(Rect(0, 0, Bounds.Width(), Bounds.Height()));
}

bool Window::TakeState(TWindowState NewState) {
  // Bounds are saved only on the way out of the normal state. A window of 800 by 600 that is
  // maximized, then minimized, then set to normal takes the Desktop bounds, keeps them while
  // minimized, and gets 800 by 600 back.
  if (State == wsNormal) NormalBounds = Bounds;
  State = NewState;
  if (NewState == wsMaximized) {
    Bounds = FOwner.Desktop;
    return true;
  }
  if (NewState == wsNormal) {
    Bounds = NormalBounds;
    return true;
  }
  return false;
}

// A requested change is reported as the window manager would: the new state,
// then the new bounds.
void Window::SetState(TWindowState NewState) {
  // Requests for the state the window is already in are recorded too, though nothing is reported
  // for them.
  StateRequests.push_back(NewState);
  if (NewState == State) return;
  bool Moved = TakeState(NewState);
  inbound::WindowState(Handle, NewState);
  if (Moved) inbound::Configure(Handle, Bounds);
}

void Window::Invalidate(const TRect& Area) {
  // Damage is one rectangle around all the areas, clipped to the client area. Two small areas in
  // opposite corners therefore damage everything between them.
  Damage = UnionRect(Damage, IntersectRect(Area, Rect(0, 0, Bounds.Width(), Bounds.Height())));
}

// Drags are only recorded; the bounds stay until UserMoveTo or SetBounds changes them.
void Window::BeginMoveDrag(int, TPoint Screen, std::uint32_t) { Drags.push_back(DragRecord{true, 0, Screen}); }

void Window::BeginResizeDrag(int HitCode, int, TPoint Screen, std::uint32_t) {
  Drags.push_back(DragRecord{false, HitCode, Screen});
}

void Window::Activate() {
  if (Active) return;
  // Set before the report, so a handler that calls IsActive gets the new answer. A repeated call
  // reports nothing.
  Active = true;
  inbound::WindowActive(Handle, true);
}

void Window::Deactivate() {
  if (!Active) return;
  Active = false;
  inbound::WindowActive(Handle, false);
}

TPixelBuffer Window::Render() {
  FSurface = TPixelBuffer{};
  FSurface.Width = Bounds.Width();
  FSurface.Height = Bounds.Height();
  FSurface.Pixels.assign(static_cast<size_t>(FSurface.Width) * FSurface.Height, 0);
  HDC DC = draw::CreateBufferContext(FSurface);
  inbound::Expose(Handle, DC, Rect(0, 0, FSurface.Width, FSurface.Height));
  draw::FreeContext(DC);
  // The whole client area has just been painted, so no earlier damage is left to do.
  Damage = TRect{};
  return FSurface;
}

TRect Window::PaintDamage() {
  // A surface of another size, as before the first paint, cannot be patched, so everything is
  // painted anew.
  if (FSurface.Width != Bounds.Width() || FSurface.Height != Bounds.Height()) {
    Render();
    return Rect(0, 0, Bounds.Width(), Bounds.Height());
  }
  TRect Area = Damage;
  // Emptied before the paint, so an area that a handler invalidates while painting stays for the
  // next call.
  Damage = TRect{};
  if (Area.IsEmpty()) return Area;
  HDC DC = draw::CreateBufferContext(FSurface);
  inbound::Expose(Handle, DC, Area);
  draw::FreeContext(DC);
  return Area;
}

// A change of the user's comes with its bounds first, then the state.
void Window::UserSetState(TWindowState NewState) {
  // StateRequests is left alone here: it holds only what the program asked for.
  if (NewState == State) return;
  if (TakeState(NewState)) inbound::Configure(Handle, Bounds);
  inbound::WindowState(Handle, NewState);
}

void Window::UserMoveTo(TRect NewBounds) {
  Bounds = NewBounds;
  if (State == wsNormal) NormalBounds = NewBounds;
  // Unlike SetBounds, this reports the bounds, as the program did not choose them.
  inbound::Configure(Handle, NewBounds);
}

void Window::UserClose() { inbound::CloseRequest(Handle); }

void Window::SendMouse(inbound::MouseAction Action, int X, int Y, TMouseButton Button, TShiftState Shift) {
  inbound::MouseInput Input;
  Input.Action = Action;
  Input.Button = Button;
  Input.Client = Point(X, Y);
  // The client area starts at the top left of Bounds: in a window at 100, 50 the client point 10,
  // 20 is 110, 70 on the screen.
  Input.Screen = Point(Bounds.Left + X, Bounds.Top + Y);
  Input.Shift = Shift;
  // Counts this window's mouse events, so each has a later time than the one before. It has no tie
  // to the backend's clock.
  Input.Time = ++FTime;
  inbound::Mouse(Handle, Input);
}

void Window::MouseMove(int X, int Y, TShiftState Shift) {
  SendMouse(inbound::MouseAction::Move, X, Y, mbLeft, Shift);
}

void Window::MouseDown(int X, int Y, TMouseButton Button, TShiftState Shift) {
  // A press carries its own button in Shift, while MouseUp passes Shift on as given.
  Shift.Include(Button == mbLeft ? ssLeft : Button == mbRight ? ssRight : ssMiddle);
  SendMouse(inbound::MouseAction::Down, X, Y, Button, Shift);
}

void Window::MouseUp(int X, int Y, TMouseButton Button, TShiftState Shift) {
  SendMouse(inbound::MouseAction::Up, X, Y, Button, Shift);
}

void Window::Click(int X, int Y, TMouseButton Button) {
  MouseMove(X, Y);
  MouseDown(X, Y, Button);
  MouseUp(X, Y, Button);
}

void Window::MouseLeave() { SendMouse(inbound::MouseAction::Leave, -1, -1, mbLeft, {}); }

// Edit

Edit::Edit(Backend& Owner, Window& Parent, HWND Handle)
    : Handle(Handle), Parent(Parent), ZOrder(++ZCounter), FOwner(Owner) {}

Edit::~Edit() {
  // Cleared without a report of lost focus. Focus would otherwise call inbound with the Handle of
  // a destroyed edit.
  if (FocusedEdit == this) FocusedEdit = nullptr;
  Forget(FOwner.FEdits, this);
}

void Edit::BringToFront() { ZOrder = ++ZCounter; }

void Edit::SetText(const String& Value) {
  Text = Value;
  // The caret goes behind the last character with nothing selected. MaxLength and ReadOnly bind
  // the user's edits, not this call.
  Anchor = Caret = static_cast<int>(Text.size());
  inbound::TextChanged(Handle);
}

backend::TSelection Edit::GetSelection() const {
  // The caret may stand before the anchor: Anchor 6 and Caret 4 give start 4, length 2.
  return backend::TSelection{std::min(Anchor, Caret), std::abs(Caret - Anchor)};
}

void Edit::SetSelection(backend::TSelection Selection) {
  int Length = static_cast<int>(Text.size());
  // Both ends are held inside the text, which Replace relies on, since String::replace throws for
  // a start past the end.
  Anchor = std::clamp(Selection.Start, 0, Length);
  Caret = std::clamp(Selection.Start + Selection.Length, 0, Length);
}

void Edit::Focus() {
  if (FocusedEdit == this) return;
  Edit* Old = FocusedEdit;
  // Switched before either report, so handlers of both edits already see the new owner of the
  // focus. The old edit hears of its loss first.
  FocusedEdit = this;
  if (Old) inbound::Focus(Old->Handle, false);
  inbound::Focus(Handle, true);
}

// An edit stays the focused one while its window is inactive, and has the focus again once the
// window is active.
bool Edit::HasFocus() const { return FocusedEdit == this && Parent.Active; }

HDC Edit::GetWindowDC() {
  if (FrameSurface.Width != Bounds.Width() || FrameSurface.Height != Bounds.Height()) {
    FrameSurface.Width = Bounds.Width();
    FrameSurface.Height = Bounds.Height();
    FrameSurface.Pixels.assign(static_cast<size_t>(FrameSurface.Width) * FrameSurface.Height, 0);
  }
  // Goes down again in ReleaseDC, so a count above zero after painting shows a context not given
  // back.
  ++OpenWindowDCs;
  return draw::CreateBufferContext(FrameSurface);
}

void Edit::ReleaseDC(HDC DC) {
  --OpenWindowDCs;
  draw::FreeContext(DC);
}

const TPixelBuffer& Edit::PaintFrame() {
  HDC DC = GetWindowDC();
  inbound::Expose(Handle, DC, Rect(0, 0, Bounds.Width(), Bounds.Height()));
  ReleaseDC(DC);
  return FrameSurface;
}

void Edit::UserFocus() { Focus(); }

void Edit::PressKey(Word Key, char16_t Char, TShiftState Shift) {
  // As with a native edit, the character follows the key even when the
  // key-down handler consumed the key; each is acted on only if not consumed.
  bool DownConsumed = inbound::Key(Handle, inbound::KeyInput{inbound::KeyAction::Down, Key, 0, Shift});
  if (!DownConsumed) Act(Key, 0, Shift);
  if (Char) {
    bool PressConsumed = inbound::Key(Handle, inbound::KeyInput{inbound::KeyAction::Press, 0, Char, Shift});
    if (!PressConsumed) Act(0, Char, Shift);
  }
  inbound::Key(Handle, inbound::KeyInput{inbound::KeyAction::Up, Key, 0, Shift});
}

void Edit::Type(const String& Value) {
  for (char16_t C : Value) {
    Word Key = 0;
    // Both 'a' and 'A' give key 'A', and only the capital comes with Shift. A character such as
    // '.' goes out with key 0.
    if (C >= u'a' && C <= u'z') Key = static_cast<Word>(C - u'a' + 'A');
    else if ((C >= u'A' && C <= u'Z') || IsDigit(C) || C == u' ') Key = static_cast<Word>(C);
    PressKey(Key, C, (C >= u'A' && C <= u'Z') ? TShiftState{ssShift} : TShiftState{});
  }
}

// PressKey calls this with either Key or Char set and the other 0. A Char is dealt with in full
// before the switch on Key is reached.
void Edit::Act(Word Key, char16_t Char, TShiftState Shift) {
  int Length = static_cast<int>(Text.size());
  backend::TSelection S = GetSelection();
  bool Extend = Shift.Contains(ssShift);
  auto MoveTo = [&](int Position) {
    Caret = std::clamp(Position, 0, Length);
    // Shift leaves the anchor where it is, so the selection stretches from there to the caret.
    if (!Extend) Anchor = Caret;
  };
  if (Char) {
    // Backspace comes in as character 8. It removes the selection if there is one, else the
    // character before the caret, and does nothing at the start.
    if (Char == 8) {
      if (ReadOnly) return;
      if (S.Length > 0)
        Replace(S.Start, S.Length, String());
      else if (Caret > 0)
        Replace(Caret - 1, 1, String());
      return;
    }
    if (Char < 32 || Shift.Contains(ssCtrl) || ReadOnly) return;
    if (NumberOnly && !IsDigit(Char)) return;
    Insert(String(1, Char));
    return;
  }
  switch (Key) {
    // Without Shift, an arrow key first collapses a selection to its near end rather than moving
    // by one.
    case VK_LEFT: MoveTo(S.Length > 0 && !Extend ? S.Start : Caret - 1); break;
    case VK_RIGHT: MoveTo(S.Length > 0 && !Extend ? S.Start + S.Length : Caret + 1); break;
    case VK_HOME: MoveTo(0); break;
    case VK_END: MoveTo(Length); break;
    case VK_DELETE:
      if (ReadOnly) return;
      if (S.Length > 0)
        Replace(S.Start, S.Length, String());
      else if (Caret < Length)
        Replace(Caret, 1, String());
      break;
    case 'A':
      if (Shift.Contains(ssCtrl)) {
        Anchor = 0;
        Caret = Length;
      }
      break;
    default: break;
  }
}

void Edit::Insert(const String& Value) {
  backend::TSelection S = GetSelection();
  String Accepted = Value;
  if (MaxLength > 0) {
    // The text that will be replaced does not count: MaxLength 5 with a full text and 2 selected
    // leaves 2. With no room the selection stays as it is.
    int Room = MaxLength - (static_cast<int>(Text.size()) - S.Length);
    if (Room <= 0) return;
    if (static_cast<int>(Accepted.size()) > Room) Accepted.resize(Room);
  }
  Replace(S.Start, S.Length, Accepted);
}

void Edit::Replace(int Start, int Length, const String& Value) {
  Text.replace(Start, Length, Value);
  // Start and Length must be read before this point, as the old selection is gone from here on.
  Anchor = Caret = Start + static_cast<int>(Value.size());
  inbound::TextChanged(Handle);
}

void Edit::MouseEnter() {
  inbound::MouseInput Input;
  Input.Action = inbound::MouseAction::Enter;
  inbound::Mouse(Handle, Input);
}

void Edit::MouseLeave() {
  inbound::MouseInput Input;
  Input.Action = inbound::MouseAction::Leave;
  inbound::Mouse(Handle, Input);
}

void Edit::MouseDown(int X, int Y, TMouseButton Button) {
  // A native edit takes the focus and places the caret before the handlers
  // hear of the press.
  if (Button == mbLeft) {
    Focus();
    // Places the caret as if each character were 6 wide: X 13 gives offset 2, and a point past the
    // text gives its end.
    Anchor = Caret = std::clamp(X / 6, 0, static_cast<int>(Text.size()));
  }
  inbound::MouseInput Input;
  Input.Action = inbound::MouseAction::Down;
  Input.Button = Button;
  Input.Client = Point(X, Y);
  Input.Shift = {Button == mbLeft ? ssLeft : ssRight};
  inbound::Mouse(Handle, Input);
}

void Edit::MouseUp(int X, int Y, TMouseButton Button) {
  inbound::MouseInput Input;
  Input.Action = inbound::MouseAction::Up;
  Input.Button = Button;
  Input.Client = Point(X, Y);
  inbound::Mouse(Handle, Input);
}

// WebView

WebView::WebView(Backend& Owner, Window& Parent, HWND Handle)
    : Handle(Handle), Parent(Parent), ZOrder(++ZCounter), FOwner(Owner) {}

WebView::~WebView() { Forget(FOwner.FWebViews, this); }

// The next number is above all those given out so far, so the view also passes the edits.
void WebView::BringToFront() { ZOrder = ++ZCounter; }

}  // namespace headless
