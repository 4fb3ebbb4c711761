// The Win32 backend's accessible objects, called as an MSAA client calls
// them: a form's client object over the headless class layer and a real
// window (children, roles, names, places, states, hit tests, navigation, the
// default action from the message loop), a field's object over the system's
// EDIT, and what either answers once its window is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/FSEdit.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/win32/accessible.h"
#include "platform_fixture.h"
#include "recording_probe.h"

namespace {

using win32::ChildId;
using win32::TChildAccessible;
using win32::TFormAccessible;

class TProbeButton : public TRecordingProbe {
 public:
  explicit TProbeButton(TComponent* AOwner) : TRecordingProbe(AOwner) {
    SetAccessibleRole(TAccessibleRole::PushButton);
  }
};

String FromBstr(BSTR Text) {
  String Out = Text ? String(reinterpret_cast<const char16_t*>(Text), SysStringLen(Text)) : String();
  SysFreeString(Text);
  return Out;
}

// The window the form stands for on the screen, placed where the form is,
// with a real EDIT as its child window. One window serves every test: Wine
// without a window manager waits two seconds for each top-level window it
// unmaps.
class AccessibleTest : public PlatformTest {
 protected:
  static void SetUpTestSuite() {
    Wnd = CreateWindowExW(0, L"STATIC", L"Form title", WS_POPUP, Origin.X, Origin.Y, 200, 120, nullptr, nullptr,
                          nullptr, nullptr);
  }
  static void TearDownTestSuite() { DestroyWindow(Wnd); }

  AccessibleTest() {
    CoInitialize(nullptr);
    ShowWindow(Wnd, SW_SHOWNA);
    Edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 60, 40, 50, 20, Wnd, nullptr, nullptr, nullptr);
  }
  ~AccessibleTest() override {
    if (Object) Object->Disconnect();
    Object.Reset();
    if (IsWindow(Edit)) DestroyWindow(Edit);
    CoUninitialize();
  }

  void Open() {
    ShowForm();
    Object = TFormAccessible::Create(Form->Handle(), Wnd,
                                     [this](const TRect& R) { return OffsetRect(R, Origin.X, Origin.Y); });
  }
  String Name(LONG Child) {
    BSTR Text = nullptr;
    Object->get_accName(ChildId(Child), &Text);
    return FromBstr(Text);
  }
  LONG Role(LONG Child) {
    VARIANT V;
    return Object->get_accRole(ChildId(Child), &V) == S_OK && V.vt == VT_I4 ? V.lVal : -1;
  }
  LONG State(LONG Child) {
    VARIANT V;
    return Object->get_accState(ChildId(Child), &V) == S_OK && V.vt == VT_I4 ? V.lVal : -1;
  }
  TRect Location(LONG Child) {
    LONG L = 0, T = 0, W = 0, H = 0;
    EXPECT_EQ(Object->accLocation(&L, &T, &W, &H, ChildId(Child)), S_OK);
    return Bounds(L, T, W, H);
  }
  String Action(LONG Child) {
    BSTR Text = nullptr;
    Object->get_accDefaultAction(ChildId(Child), &Text);
    return FromBstr(Text);
  }

  static constexpr TPoint Origin{300, 200};
  static inline WinHWND Wnd = nullptr;
  WinHWND Edit = nullptr;
  TComRef<TFormAccessible> Object;
};

// A label of a fixed size, whatever its caption.
TLabel* PlaceLabel(TForm* Form, int L, int T, int W, int H, const String& Caption) {
  auto* Label = Place<TLabel>(Form, L, T, W, H);
  Label->SetAutoSize(false);
  Label->SetCaption(Caption);
  Label->SetBounds(L, T, W, H);
  return Label;
}

}  // namespace

TEST_F(AccessibleTest, ChildrenAreTheDrawnControlsAndTheChildWindowsInReadingOrder) {
  PlaceLabel(Form, 10, 5, 60, 12, u"Title");
  auto* Go = Place<TProbeButton>(Form, 120, 40, 40, 20);
  auto* Off = Place<TProbeButton>(Form, 10, 40, 40, 20);
  auto* Link = PlaceLabel(Form, 10, 90, 50, 12, u"example.com");
  auto* Logo = Place<TImage>(Form, 100, 90, 30, 10);
  Go->SetAccessibleName(u"Go");
  Go->SetHint(u"Runs the query");
  Off->SetAccessibleName(u"Off");
  Off->SetEnabled(false);
  Link->SetAccessibleRole(TAccessibleRole::Link);
  Logo->SetAccessibleName(u"Maker");
  Open();

  LONG Count = 0;
  ASSERT_EQ(Object->get_accChildCount(&Count), S_OK);
  ASSERT_EQ(Count, 6);
  struct TExpected {
    LONG Role;
    String Name;
    TRect Client;
    String Action;
  };
  // The EDIT (60, 40) stands between the two buttons of its row.
  const std::vector<TExpected> Expected = {
      {ROLE_SYSTEM_STATICTEXT, u"Title", Bounds(10, 5, 60, 12), u""},
      {ROLE_SYSTEM_PUSHBUTTON, u"Off", Bounds(10, 40, 40, 20), u"Press"},
      {0, u"", Bounds(60, 40, 50, 20), u""},
      {ROLE_SYSTEM_PUSHBUTTON, u"Go", Bounds(120, 40, 40, 20), u"Press"},
      {ROLE_SYSTEM_LINK, u"example.com", Bounds(10, 90, 50, 12), u"Jump"},
      {ROLE_SYSTEM_GRAPHIC, u"Maker", Bounds(100, 90, 30, 10), u""},
  };
  for (LONG Child = 1; Child <= Count; ++Child) {
    const TExpected& E = Expected[static_cast<size_t>(Child) - 1];
    SCOPED_TRACE(ToUtf8(E.Name));
    EXPECT_EQ(Location(Child), OffsetRect(E.Client, Origin.X, Origin.Y));
    IDispatch* Reached = nullptr;
    if (E.Role == 0) {
      // The child window is the system's window object, as the system's
      // own client object lists it.
      ASSERT_EQ(Object->get_accChild(ChildId(Child), &Reached), S_OK);
      ASSERT_NE(Reached, nullptr);
      WinHWND Window = nullptr;
      EXPECT_EQ(WindowFromAccessibleObject(reinterpret_cast<IAccessible*>(Reached), &Window), S_OK);
      EXPECT_EQ(Window, Edit);
      Reached->Release();
      continue;
    }
    EXPECT_EQ(Object->get_accChild(ChildId(Child), &Reached), S_FALSE) << "a simple element";
    EXPECT_EQ(Reached, nullptr);
    EXPECT_EQ(Role(Child), E.Role);
    EXPECT_EQ(Name(Child), E.Name);
    EXPECT_EQ(Action(Child), E.Action);
  }
  BSTR Description = nullptr;
  EXPECT_EQ(Object->get_accDescription(ChildId(4), &Description), S_OK);
  EXPECT_EQ(FromBstr(Description), u"Runs the query") << "the hint";

  EXPECT_EQ(State(2), STATE_SYSTEM_UNAVAILABLE);
  EXPECT_EQ(State(4), 0);
  EXPECT_EQ(State(5), STATE_SYSTEM_LINKED);
  EXPECT_EQ(State(1), STATE_SYSTEM_READONLY);
  EXPECT_EQ(Role(CHILDID_SELF), ROLE_SYSTEM_CLIENT);
  EXPECT_EQ(Name(CHILDID_SELF), u"Form title");
  EXPECT_EQ(Location(CHILDID_SELF), Bounds(Origin.X, Origin.Y, 200, 120));
  EXPECT_EQ(Role(7), -1) << "no such child";

  ShowWindow(Wnd, SW_HIDE);
  EXPECT_EQ(State(4), STATE_SYSTEM_INVISIBLE);
  EXPECT_EQ(State(CHILDID_SELF) & STATE_SYSTEM_INVISIBLE, STATE_SYSTEM_INVISIBLE);

  // A control hidden leaves, and the ids after it follow.
  ShowWindow(Wnd, SW_SHOWNA);
  Off->Hide();
  EXPECT_EQ(Name(2), u"");
  EXPECT_EQ(Name(3), u"Go");
}

TEST_F(AccessibleTest, HitTestAndNavigationFollowTheChildren) {
  Place<TProbeButton>(Form, 10, 40, 40, 20)->SetAccessibleName(u"Left");
  Place<TProbeButton>(Form, 120, 40, 40, 20)->SetAccessibleName(u"Right");
  Open();

  VARIANT Hit;
  ASSERT_EQ(Object->accHitTest(Origin.X + 130, Origin.Y + 45, &Hit), S_OK);
  EXPECT_EQ(Hit.vt, VT_I4);
  EXPECT_EQ(Hit.lVal, 3);
  ASSERT_EQ(Object->accHitTest(Origin.X + 70, Origin.Y + 45, &Hit), S_OK);
  ASSERT_EQ(Hit.vt, VT_DISPATCH) << "the child window";
  VariantClear(&Hit);
  ASSERT_EQ(Object->accHitTest(Origin.X + 5, Origin.Y + 100, &Hit), S_OK);
  EXPECT_EQ(Hit.vt, VT_I4);
  EXPECT_EQ(Hit.lVal, CHILDID_SELF) << "bare background";
  EXPECT_EQ(Object->accHitTest(Origin.X - 5, Origin.Y, &Hit), S_FALSE);
  EXPECT_EQ(Hit.vt, VT_EMPTY);

  VARIANT To;
  ASSERT_EQ(Object->accNavigate(NAVDIR_FIRSTCHILD, ChildId(CHILDID_SELF), &To), S_OK);
  EXPECT_EQ(To.lVal, 1);
  ASSERT_EQ(Object->accNavigate(NAVDIR_NEXT, ChildId(1), &To), S_OK);
  ASSERT_EQ(To.vt, VT_DISPATCH);
  VariantClear(&To);
  ASSERT_EQ(Object->accNavigate(NAVDIR_PREVIOUS, ChildId(3), &To), S_OK);
  EXPECT_EQ(To.vt, VT_DISPATCH);
  VariantClear(&To);
  ASSERT_EQ(Object->accNavigate(NAVDIR_LASTCHILD, ChildId(CHILDID_SELF), &To), S_OK);
  EXPECT_EQ(To.lVal, 3);
  EXPECT_EQ(Object->accNavigate(NAVDIR_NEXT, ChildId(3), &To), S_FALSE);
  EXPECT_EQ(Object->accNavigate(NAVDIR_PREVIOUS, ChildId(1), &To), S_FALSE);
  EXPECT_EQ(Object->accNavigate(NAVDIR_NEXT, ChildId(9), &To), E_INVALIDARG);
}

TEST_F(AccessibleTest, TheDefaultActionClicksFromTheMessageLoop) {
  auto* Go = Place<TProbeButton>(Form, 10, 40, 40, 20);
  auto* Off = Place<TProbeButton>(Form, 60, 60, 40, 20);
  PlaceLabel(Form, 10, 90, 40, 12, u"Title");
  Off->SetEnabled(false);
  DestroyWindow(Edit);
  Open();

  EXPECT_EQ(Object->accDoDefaultAction(ChildId(1)), S_OK);
  EXPECT_TRUE(Go->Events.empty()) << "not inside the client's call";
  Backend.AdvanceTime(20);
  EXPECT_EQ(Go->Events, (std::vector<std::string>{"down 20,10 captured", "click", "up 20,10"}));

  EXPECT_EQ(Object->accDoDefaultAction(ChildId(2)), DISP_E_MEMBERNOTFOUND) << "disabled";
  EXPECT_EQ(Object->accDoDefaultAction(ChildId(3)), DISP_E_MEMBERNOTFOUND) << "the title does nothing";
  EXPECT_EQ(Object->accDoDefaultAction(ChildId(4)), E_INVALIDARG);
  Backend.AdvanceTime(20);
  EXPECT_TRUE(Off->Events.empty());
  EXPECT_EQ(Backend.LiveTimers(), 0);
}

TEST_F(AccessibleTest, OnceTheWindowIsGoneEveryCallAnswersNotConnected) {
  auto* Go = Place<TProbeButton>(Form, 10, 40, 40, 20);
  Open();
  // A client keeps its reference; the window goes with a click pending.
  IAccessible* Held = Object.Get();
  Held->AddRef();
  ASSERT_EQ(Object->accDoDefaultAction(ChildId(1)), S_OK);
  Object->Disconnect();
  Object.Reset();
  Backend.AdvanceTime(20);
  EXPECT_TRUE(Go->Events.empty());

  LONG Count = 1, L, T, W, H;
  BSTR Text = nullptr;
  VARIANT V;
  IDispatch* Parent = nullptr;
  WinHWND Window = Wnd;
  EXPECT_EQ(Held->get_accChildCount(&Count), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Count, 0);
  EXPECT_EQ(Held->get_accName(ChildId(1), &Text), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Text, nullptr);
  EXPECT_EQ(Held->get_accRole(ChildId(CHILDID_SELF), &V), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Held->get_accParent(&Parent), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Held->accLocation(&L, &T, &W, &H, ChildId(1)), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Held->accHitTest(Origin.X + 20, Origin.Y + 45, &V), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Held->accDoDefaultAction(ChildId(1)), CO_E_OBJNOTCONNECTED);
  IOleWindow* OleWindow = nullptr;
  ASSERT_EQ(Held->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&OleWindow)), S_OK);
  EXPECT_EQ(OleWindow->GetWindow(&Window), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Window, nullptr);
  OleWindow->Release();
  EXPECT_EQ(Held->Release(), 0u) << "the client's was the last reference";
}

TEST_F(AccessibleTest, AFieldIsNamedByItsHintAndValuedByWhatWasTypedNeverItsTip) {
  auto* Field = new TFsEdit(Form);
  Field->SetParent(Form);
  Field->SetTip(u"Keyword");
  Field->SetShowTip(true);
  ShowForm();
  // The system's EDIT holds the tip while it shows, as the backend's does.
  SetWindowTextW(Edit, L"Keyword");
  TComRef<TChildAccessible> Child = TChildAccessible::Create(Edit, Field->Handle());
  ASSERT_TRUE(Child);
  Child->SetName(u"Search words");

  BSTR Text = nullptr;
  ASSERT_EQ(Child->get_accName(ChildId(CHILDID_SELF), &Text), S_OK);
  EXPECT_EQ(FromBstr(Text), u"Search words");
  ASSERT_EQ(Child->get_accValue(ChildId(CHILDID_SELF), &Text), S_OK);
  EXPECT_EQ(FromBstr(Text), u"") << "the tip is no value";
  Field->SetText(u"tea");
  ASSERT_EQ(Child->get_accValue(ChildId(CHILDID_SELF), &Text), S_OK);
  EXPECT_EQ(FromBstr(Text), u"tea");
  Field->SetPasswordChar(u'*');
  EXPECT_EQ(Child->get_accValue(ChildId(CHILDID_SELF), &Text), E_ACCESSDENIED);
  VARIANT Role;
  ASSERT_EQ(Child->get_accRole(ChildId(CHILDID_SELF), &Role), S_OK);
  EXPECT_EQ(Role.lVal, ROLE_SYSTEM_TEXT) << "the system's object answers the rest";
  WinHWND Window = nullptr;
  EXPECT_EQ(WindowFromAccessibleObject(Child.Get(), &Window), S_OK);
  EXPECT_EQ(Window, Edit);

  Child->Disconnect();
  EXPECT_EQ(Child->get_accName(ChildId(CHILDID_SELF), &Text), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Child->get_accValue(ChildId(CHILDID_SELF), &Text), CO_E_OBJNOTCONNECTED);
  EXPECT_EQ(Child->get_accRole(ChildId(CHILDID_SELF), &Role), CO_E_OBJNOTCONNECTED);
}
