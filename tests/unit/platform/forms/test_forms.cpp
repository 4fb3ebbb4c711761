// Forms, the application and the Win32-style calls on the headless backend:
// placement, hit tests and what they mean, system commands, window state,
// the error box, timers and the web view.
#include <gtest/gtest.h>

#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/webbrowser.h"
#include "platform/winapi/winapi.h"
#include "platform_fixture.h"

namespace {

// A form whose hit test answers from a table of areas, and that records the
// system commands and size changes it sees.
class TProbeForm : public TForm {
 public:
  using TForm::TForm;
  std::vector<Cardinal> Commands;
  std::vector<TWindowState> Resizes;
  bool SwallowMinimize = false;
  int Hit = HTCLIENT;
  TPoint HitPoint;

  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_NCHITTEST) {
      HitPoint = Point(LParamX(Message.LParam), LParamY(Message.LParam));
      Message.Result = Hit;
      return;
    }
    if (Message.Msg == WM_SYSCOMMAND) {
      Commands.push_back(static_cast<Cardinal>(Message.WParam));
      if (SwallowMinimize && Message.WParam == SC_MINIMIZE) return;
    }
    TForm::WndProc(Message);
  }

 protected:
  void Resizing(TWindowState State) override {
    TForm::Resizing(State);
    Resizes.push_back(State);
  }
};

class FormsTest : public ::testing::Test {
 protected:
  FormsTest() : Backend(headless::Install()), App(new TApplication()) {
    App->CreateForm(Form);
    Form->SetBorderStyle(bsNone);
    Form->SetClientSize(381, 179);
  }
  ~FormsTest() override { TComponent::Free(App); }
  headless::THeadlessWindow& Shown() {
    Form->Show();
    return *Backend.WindowOf(Form->Handle());
  }

  headless::THeadlessBackend& Backend;
  TApplication* App;
  TProbeForm* Form = nullptr;
};

class TThrower : public TObject {
 public:
  void Throw(TObject*) { throw Exception(u"handler failed"); }
  void Count(TObject*) { ++Ticks; }
  int Ticks = 0;
};

}  // namespace

TEST_F(FormsTest, MainFormCenteredOnThePrimaryScreenWhenFirstShown) {
  struct Case {
    TSize Screen;
    TRect Desktop;
    TPoint Expected;
  };
  const Case Cases[] = {
      {{1920, 1080}, {0, 0, 1920, 1080}, {769, 450}},
      {{1366, 768}, {0, 0, 1366, 768}, {492, 294}},
      {{300, 100}, {0, 0, 300, 100}, {0, 0}},            // raised to the desktop's edge
      {{300, 100}, {-1280, 0, 300, 100}, {-40, 0}},      // a monitor on the left allows negative
  };
  for (const Case& C : Cases) {
    Backend.Screen = C.Screen;
    Backend.Desktop = C.Desktop;
    auto* Fresh = new TProbeForm(App);
    Fresh->SetClientSize(381, 179);
    Fresh->SetPosition(poMainFormCenter);
    Fresh->Show();
    EXPECT_EQ(Point(Fresh->Left(), Fresh->Top()), C.Expected);
    EXPECT_EQ(Backend.WindowOf(Fresh->Handle())->Bounds.Left, C.Expected.X);
    TComponent::Free(Fresh);
  }
}

TEST_F(FormsTest, HitTestAnswersDecideBetweenDragResizeAndClient) {
  auto& W = Shown();
  Form->Hit = HTCAPTION;
  W.MouseDown(10, 10);
  ASSERT_EQ(W.Drags.size(), 1u);
  EXPECT_TRUE(W.Drags[0].Move);
  EXPECT_EQ(W.Drags[0].Screen, Point(Form->Left() + 10, Form->Top() + 10));

  Form->Hit = HTBOTTOMRIGHT;
  W.MouseMove(380, 178);
  EXPECT_EQ(W.Cursor, crSizeNWSE);
  W.MouseDown(380, 178);
  ASSERT_EQ(W.Drags.size(), 2u);
  EXPECT_FALSE(W.Drags[1].Move);
  EXPECT_EQ(W.Drags[1].HitCode, HTBOTTOMRIGHT);

  Form->Hit = HTCLIENT;
  W.MouseMove(50, 50);
  EXPECT_EQ(W.Cursor, crDefault);
  W.MouseDown(50, 50, mbRight);
  EXPECT_EQ(W.Drags.size(), 2u) << "client presses are no drags";
}

TEST_F(FormsTest, ControlCursorAndHintShowOverIt) {
  auto* Link = new TLabel(Form);
  Link->SetParent(Form);
  Link->SetBounds(10, 10, 40, 14);
  Link->SetCaption(u"torvane.example");
  Link->SetCursor(crHandPoint);
  Link->SetHint(u"点击使用 更多工具");
  Link->SetShowHint(true);
  auto& W = Shown();
  W.MouseMove(15, 15);
  EXPECT_EQ(W.Cursor, crHandPoint);
  EXPECT_EQ(W.ToolTip, u"点击使用 更多工具");
  W.MouseMove(100, 100);
  EXPECT_EQ(W.Cursor, crDefault);
  EXPECT_EQ(W.ToolTip, u"");
}

TEST_F(FormsTest, SystemCommandsAreCarriedOutAndSizeChangesReachResizing) {
  auto& W = Shown();
  Form->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(Form->Handle()));
  EXPECT_EQ(W.State, wsMaximized);
  EXPECT_EQ(Form->BoundsRect(), Backend.Desktop);
  ASSERT_FALSE(Form->Resizes.empty());
  EXPECT_EQ(Form->Resizes.back(), wsMaximized);
  EXPECT_EQ(Form->Commands, (std::vector<Cardinal>{SC_MAXIMIZE})) << "the form's own request is not sent again";

  Form->Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(Form->Handle()));
  EXPECT_EQ(Form->Width(), 381);
  EXPECT_EQ(Form->Resizes.back(), wsNormal);
}

TEST_F(FormsTest, StateChangesFromTheWindowManagerArriveAsSystemCommands) {
  auto& W = Shown();
  W.UserSetState(wsMaximized);
  EXPECT_EQ(Form->Commands, (std::vector<Cardinal>{SC_MAXIMIZE}));
  EXPECT_TRUE(IsZoomed(Form->Handle()));

  // A handler that swallows the command leaves the state asked for, and the
  // window is put back.
  Form->SwallowMinimize = true;
  W.UserSetState(wsMinimized);
  EXPECT_EQ(Form->Commands.back(), SC_MINIMIZE);
  EXPECT_EQ(Form->WindowState(), wsMaximized);
  EXPECT_EQ(W.State, wsMaximized);
}

TEST_F(FormsTest, NativeSystemCommandsReachTheFormBeforeTheWindowChanges) {
  auto& W = Shown();
  inbound::SystemCommand(Form->Handle(), SC_MAXIMIZE);
  EXPECT_EQ(Form->Commands, (std::vector<Cardinal>{SC_MAXIMIZE}));
  EXPECT_EQ(W.StateRequests, (std::vector<TWindowState>{wsMaximized}));
  EXPECT_EQ(W.State, wsMaximized);

  // A command the form swallows never reaches the window.
  Form->SwallowMinimize = true;
  inbound::SystemCommand(Form->Handle(), SC_MINIMIZE);
  EXPECT_EQ(Form->Commands.back(), SC_MINIMIZE);
  EXPECT_EQ(W.StateRequests, (std::vector<TWindowState>{wsMaximized}));
  EXPECT_EQ(W.State, wsMaximized);

  inbound::SystemCommand(Form->Handle(), SC_RESTORE);
  EXPECT_EQ(W.StateRequests.back(), wsNormal);
  EXPECT_EQ(Form->Width(), 381);
}

TEST_F(FormsTest, NativeHitTestPassesOnlyDragAndSizingAnswers) {
  Shown();
  struct Case {
    int FormAnswer;
    int Native;
  };
  const Case Cases[] = {
      {HTCAPTION, HTCAPTION}, {HTLEFT, HTLEFT},     {HTBOTTOMRIGHT, HTBOTTOMRIGHT}, {HTTOP, HTTOP},
      {HTCLIENT, HTCLIENT},   {HTNOWHERE, HTCLIENT}, {-1, HTCLIENT},
  };
  for (const Case& C : Cases) {
    Form->Hit = C.FormAnswer;
    EXPECT_EQ(inbound::HitTest(Form->Handle(), Point(-40, 1000)), C.Native) << C.FormAnswer;
    EXPECT_EQ(Form->HitPoint, Point(-40, 1000)) << "the form gets the screen point";
  }
}

TEST_F(FormsTest, ClosingTheMainFormTerminatesAndAModalOneSetsCancel) {
  auto& W = Shown();
  Form->SetModalState(true);
  W.UserClose();
  EXPECT_EQ(Form->ModalResult(), mrCancel);
  EXPECT_FALSE(App->Terminated());
  Form->SetModalState(false);
  W.UserClose();
  EXPECT_TRUE(App->Terminated());
  EXPECT_EQ(Backend.QuitCount, 1);
}

TEST_F(FormsTest, AnExceptionInAHandlerShowsTheErrorBoxAndTheLoopGoesOn) {
  App->SetTitle(u"Torvane v1.1");
  TThrower Thrower;
  auto* Button = new TLabel(Form);
  Button->SetParent(Form);
  Button->SetBounds(0, 0, 50, 20);
  Button->SetCaption(u"Go");
  Button->OnClick = TNotifyEvent(&Thrower, &TThrower::Throw);
  auto& W = Shown();
  W.Click(5, 5);
  ASSERT_EQ(Backend.MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend.MessageBoxes[0].Text, u"handler failed");
  EXPECT_EQ(Backend.MessageBoxes[0].Caption, u"Torvane v1.1");
  W.Click(5, 5);
  EXPECT_EQ(Backend.MessageBoxes.size(), 2u);
}

TEST_F(FormsTest, TimersTickFromTheLoopUntilDisabled) {
  TThrower Counter;
  auto* Timer = new TTimer(Form);
  Timer->SetInterval(10);
  Timer->SetOnTimer(TNotifyEvent(&Counter, &TThrower::Count));
  Backend.AdvanceTime(35);
  EXPECT_EQ(Counter.Ticks, 3);
  Timer->SetEnabled(false);
  Backend.AdvanceTime(100);
  EXPECT_EQ(Counter.Ticks, 3);
  EXPECT_EQ(Backend.LiveTimers(), 0);
}

TEST_F(FormsTest, WebViewIsMadeOnTheFirstNavigateWithTheWindowColour) {
  Form->SetColor(RGB(238, 253, 255));
  auto* Web = new TWebBrowser(Form);
  Web->SetParent(Form);
  Shown();
  EXPECT_TRUE(Backend.WebViews().empty()) << "nothing of the web engine at start-up";
  Web->Navigate(u"http://127.0.0.1:1/#username=a&keyword=红 色");
  ASSERT_EQ(Backend.WebViews().size(), 1u);
  headless::THeadlessWebView* View = Backend.WebViews()[0];
  EXPECT_EQ(View->Background, RGB(238, 253, 255));
  EXPECT_EQ(View->Loads, (std::vector<String>{u"http://127.0.0.1:1/#username=a&keyword=红 色"}));
  Web->SetVisible(false);
  EXPECT_FALSE(View->Visible);
  EXPECT_TRUE(Web->TControl::Visible()) << "the browser's own visibility is apart from the control's";
}

TEST_F(FormsTest, WithoutItsEngineTheWebViewHandsThePageToTheDefaultBrowserAndSaysWhy) {
  const String Why = u"the web engine module /opt/torvane/lib/torvane/libtorvane_webkit.so could not be loaded";
  const String Address = u"http://127.0.0.1:1/#username=a&keyword=红 色";
  struct Case {
    bool BrowserStarts;
    String Ending;
  };
  const Case Cases[] = {
      {true, u"The page has been opened in the default web browser instead."},
      {false, u"The default web browser could not be started either. The page's address is:\n" + Address},
  };
  auto* Web = new TWebBrowser(Form);
  Web->SetParent(Form);
  Shown();
  Backend.WebEngineFailure = Why;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.BrowserStarts ? "the default browser starts" : "the default browser fails");
    Backend.OpenedUris.clear();
    Backend.OpenUriSucceeds = C.BrowserStarts;
    String Message;
    try {
      Web->Navigate(Address);
    } catch (const backend::EWebEngineUnavailable& E) {
      Message = E.Message();
    }
    EXPECT_EQ(Message, u"This window cannot show the page: " + Why + u".\n\n" + C.Ending);
    EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{Address}));
    EXPECT_FALSE(Web->HandleAllocated());
  }
  // Once the engine can be had, the next Navigate makes the view after all.
  Backend.WebEngineFailure.clear();
  Backend.OpenedUris.clear();
  Web->Navigate(Address);
  ASSERT_EQ(Backend.WebViews().size(), 1u);
  EXPECT_EQ(Backend.WebViews()[0]->Loads, (std::vector<String>{Address}));
  EXPECT_TRUE(Backend.OpenedUris.empty());
}

TEST_F(FormsTest, Win32StyleCallsWorkOnTheClassLayersHandles) {
  auto* Edit = new TEdit(Form);
  Edit->SetParent(Form);
  Shown();
  HWND H = Edit->Handle();
  Cardinal Style = GetWindowLongW(H, GWL_STYLE);
  EXPECT_EQ(SetWindowLongW(H, GWL_STYLE, Style | ES_NUMBER), Style);
  EXPECT_TRUE(Backend.EditOf(H)->NumberOnly);
  SetWindowLongW(H, GWL_STYLE, Style);
  EXPECT_FALSE(Backend.EditOf(H)->NumberOnly);

  Cardinal ClassStyle = GetClassLongW(Form->Handle(), GCL_STYLE);
  EXPECT_EQ(SetClassLongW(Form->Handle(), GCL_STYLE, ClassStyle), ClassStyle);

  TRect R = Rect(0, 0, 10, 10);
  EXPECT_TRUE(PtInRect(&R, Point(0, 9)));
  EXPECT_FALSE(PtInRect(&R, Point(10, 5)));
  TRect Inverted = Rect(10, 10, 0, 0);
  EXPECT_FALSE(PtInRect(&Inverted, Point(5, 5)));

  EXPECT_GT(ShellExecuteW(nullptr, u"open", u"https://torvane.example", nullptr, nullptr, SW_SHOW), 32);
  EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{u"https://torvane.example"}));
  Backend.OpenUriSucceeds = false;
  EXPECT_LE(ShellExecuteW(nullptr, u"open", u"https://torvane.example", nullptr, nullptr, SW_SHOW), 32);
  EXPECT_EQ(ShellExecuteW(nullptr, u"runas", u"/bin/sh", nullptr, nullptr, SW_SHOW), 0)
      << "only opening is offered";

  HBRUSH Brush = CreateSolidBrush(clPurple);
  EXPECT_TRUE(DeleteObject(Brush));
  EXPECT_FALSE(DeleteObject(Brush)) << "a brush is deleted once";
}
