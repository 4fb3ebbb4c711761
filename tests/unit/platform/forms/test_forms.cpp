// Forms and the application on the headless backend: placement, system
// commands, window state, closing, the error box, timers and the web view.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/controls/extctrls.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/webbrowser.h"
#include "platform/forms/screen.h"
#include "platform/inbound/inbound.h"
#include "platform/winapi/winapi.h"
#include "platform_fixture.h"
#include "probe_form.h"

namespace {

class FormsTest : public ProbeFormTest {};

// Supplies the handlers the tests bind through TNotifyEvent: one that fails on each call and one
// that counts its calls in Ticks. Both ignore the sender.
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
  // Half of the room left, rounded down: (1920 - 381) / 2 = 769 and (1080 - 179) / 2 = 450. On the
  // 300 x 100 screen this gives -40 and -39. Each is raised only if it lies before the desktop's
  // own edge, so with the desktop starting at -1280 the left stays at -40 while the top still goes
  // to 0.
  const Case Cases[] = {
      {{1920, 1080}, {0, 0, 1920, 1080}, {769, 450}},
      {{1366, 768}, {0, 0, 1366, 768}, {492, 294}},
      {{300, 100}, {0, 0, 300, 100}, {0, 0}},        // raised to the desktop's edge
      {{300, 100}, {-1280, 0, 300, 100}, {-40, 0}},  // a monitor on the left allows negative
  };
  for (const Case& C : Cases) {
    Backend.Screen = C.Screen;
    Backend.Desktop = C.Desktop;
    // A new form for each case, because the position is worked out when a form is first shown; one
    // already shown would not be placed again for the next screen.
    auto* Fresh = new TProbeForm(App);
    Fresh->SetClientSize(381, 179);
    Fresh->SetPosition(poMainFormCenter);
    Fresh->Show();
    EXPECT_EQ(Point(Fresh->Left(), Fresh->Top()), C.Expected);
    // The form's own coordinates and the backend window's are kept apart, so both have to agree.
    EXPECT_EQ(Backend.WindowOf(Fresh->Handle())->Bounds.Left, C.Expected.X);
    TComponent::Free(Fresh);
  }
}

TEST_F(FormsTest, ACentredFormsWindowIsMadeWhereItsFirstShowingPlacesIt) {
  Backend.Screen = {1920, 1080};
  Backend.Desktop = Rect(0, 0, 1920, 1080);
  auto* Fresh = new TProbeForm(App);
  Fresh->SetClientSize(381, 179);
  Fresh->SetPosition(poScreenCenter);
  // As the form's first windowed control makes it, before the form shows.
  Fresh->HandleNeeded();
  // Taken before Show so that the same window can be looked at before and after. The reference is
  // good only until the form is freed.
  headless::THeadlessWindow& Made = *Backend.WindowOf(Fresh->Handle());
  EXPECT_EQ(Made.Bounds, Bounds(769, 450, 381, 179));
  Fresh->Show();
  EXPECT_EQ(Made.Moves, 1) << "made in its place, not moved there as it showed";
  EXPECT_EQ(Fresh->BoundsRect(), Bounds(769, 450, 381, 179));
  TComponent::Free(Fresh);

  // A form sized again after its window was made is centred at its size
  // when it shows.
  Fresh = new TProbeForm(App);
  Fresh->SetClientSize(381, 179);
  Fresh->SetPosition(poScreenCenter);
  Fresh->HandleNeeded();
  // The window already exists at the place for 381 x 179. The new size needs a new centre: (1920 -
  // 500) / 2 = 710 and (1080 - 300) / 2 = 390.
  Fresh->SetClientSize(500, 300);
  Fresh->Show();
  EXPECT_EQ(Backend.WindowOf(Fresh->Handle())->Bounds, Bounds(710, 390, 500, 300));
  EXPECT_EQ(Fresh->BoundsRect(), Bounds(710, 390, 500, 300));
  TComponent::Free(Fresh);

  // A form in its designed place shows where it was put last.
  Fresh = new TProbeForm(App);
  // No SetPosition here, so no centring takes part: the second SetBounds, made after the window
  // exists, must reach it and survive Show.
  Fresh->SetBounds(0, 0, 381, 179);
  Fresh->HandleNeeded();
  Fresh->SetBounds(10, 20, 381, 179);
  Fresh->Show();
  EXPECT_EQ(Backend.WindowOf(Fresh->Handle())->Bounds, Bounds(10, 20, 381, 179));
  TComponent::Free(Fresh);
}

TEST_F(FormsTest, IconsReachTheWindowWhetherSetBeforeItIsMadeOrAfter) {
  auto Icon = [](int Side) {
    // A square of opaque black. The tests look only at how many icons arrive, not at their pixels.
    return TPixelBuffer{Side, Side, std::vector<std::uint32_t>(static_cast<size_t>(Side) * Side, 0xFF000000u)};
  };
  auto* Fresh = new TProbeForm(App);
  Fresh->SetIcons({Icon(16), Icon(32)});
  ASSERT_FALSE(Fresh->HandleAllocated());
  Fresh->Show();
  EXPECT_EQ(Backend.WindowOf(Fresh->Handle())->IconCount, 2) << "held for the window until it was made";
  Fresh->SetIcons({Icon(48)});
  // The new set replaces the old one: the count goes from 2 to 1, not to 3.
  EXPECT_EQ(Backend.WindowOf(Fresh->Handle())->IconCount, 1) << "handed to the window at once";
  TComponent::Free(Fresh);
}

TEST_F(FormsTest, SystemCommandsAreCarriedOutAndSizeChangesReachResizing) {
  auto& W = Shown();
  Form->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(Form->Handle()));
  EXPECT_EQ(W.State, wsMaximized);
  EXPECT_EQ(Form->BoundsRect(), Backend.Desktop);
  // Has to stop the test here if nothing was recorded, since back() on an empty vector is
  // undefined.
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
  // UserSetState plays the window manager's side: the change starts at the window and reaches the
  // form as a command, the reverse of Perform in the test above.
  W.UserSetState(wsMaximized);
  EXPECT_EQ(Form->Commands, (std::vector<Cardinal>{SC_MAXIMIZE}));
  EXPECT_TRUE(IsZoomed(Form->Handle()));

  // A handler that swallows the command leaves the state asked for, and the
  // window is put back.
  Form->SwallowMinimize = true;
  W.UserSetState(wsMinimized);
  EXPECT_EQ(Form->Commands.back(), SC_MINIMIZE);
  // The window was maximised before the swallowed command, so that is the state both the form and
  // the window must still have.
  EXPECT_EQ(Form->WindowState(), wsMaximized);
  EXPECT_EQ(W.State, wsMaximized);
}

// Needs no form or backend, as FitInWorkArea works on two rectangles alone.
TEST(WorkArea, ARectangleThatFitsStaysAndOneThatDoesNotIsCappedAndCentred) {
  struct Case {
    const char* Name;
    TRect Designed;
    TRect WorkArea;
    TRect Expected;
  };
  // Each side is capped by itself, then the result is centred in the area. "too tall" keeps its
  // width of 980 and is cut to 768 high, so its left is (1366 - 980) / 2 = 193. The one off the
  // area keeps its size and moves to 1920 + (1280 - 980) / 2 and (1024 - 820) / 2 = 102. An odd
  // room of 5 leaves 2 before and 3 after. An empty work area changes nothing.
  const Case Cases[] = {
      {"inside", Bounds(470, 130, 980, 820), Rect(0, 0, 1920, 1040), Bounds(470, 130, 980, 820)},
      {"touching every edge", Rect(0, 0, 1366, 768), Rect(0, 0, 1366, 768), Rect(0, 0, 1366, 768)},
      {"too tall", Bounds(193, -26, 980, 820), Rect(0, 0, 1366, 768), Bounds(193, 0, 980, 768)},
      {"too wide and tall", Bounds(-90, -110, 980, 820), Rect(0, 0, 800, 600), Rect(0, 0, 800, 600)},
      {"small enough but off the area", Bounds(470, 130, 980, 820), Rect(1920, 0, 3200, 1024),
       Bounds(1920 + 150, 102, 980, 820)},
      {"odd room left", Bounds(0, 0, 10, 10), Rect(100, 100, 115, 115), Bounds(102, 102, 10, 10)},
      {"no work area known", Bounds(193, -26, 980, 820), TRect{}, Bounds(193, -26, 980, 820)},
  };
  for (const Case& C : Cases) EXPECT_EQ(FitInWorkArea(C.Designed, C.WorkArea), C.Expected) << C.Name;
}

// The normal rectangle of a maximised window no longer fits once the screen
// shrinks to 1366x768 with a panel along its top; however the restore comes,
// the window comes back within the work area.
TEST_F(FormsTest, ARestoredWindowThatNoLongerFitsItsMonitorIsCappedToTheWorkArea) {
  struct Case {
    const char* Name;
    std::function<void(headless::THeadlessWindow&, TProbeForm&)> Restore;
  };
  const Case Cases[] = {
      {"the form's restore", [](auto&, TProbeForm& F) { F.Perform(WM_SYSCOMMAND, SC_RESTORE, 0); }},
      {"the window manager's, bounds first", [](headless::THeadlessWindow& W, auto&) { W.UserSetState(wsNormal); }},
      {"the window manager's, state first",
       [](headless::THeadlessWindow& W, auto&) {
         // Done by hand to get the other order of reports: the state arrives while the form has
         // yet to hear of the new bounds. The window's own fields are set first, so that they
         // already hold what the two reports say.
         W.State = wsNormal;
         W.Bounds = W.NormalBounds;
         inbound::WindowState(W.Handle, wsNormal);
         inbound::Configure(W.Handle, W.Bounds);
       }},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The case before leaves the small monitor behind; without this the form would not start on
    // the larger screen.
    Backend.Monitors.clear();
    auto* Fresh = new TProbeForm(App);
    Fresh->SetBounds(470, 130, 980, 820);
    Fresh->Show();
    headless::THeadlessWindow& W = *Backend.WindowOf(Fresh->Handle());
    Fresh->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // The normal rectangle reaches to 1450 across and 950 down, past this monitor's 1366 x 768.
    // The panel takes the top 30 rows, leaving a work area 738 high.
    Backend.Monitors = {{Rect(0, 0, 1366, 768), Rect(0, 30, 1366, 768)}};
    // The window manager keeps the window maximised on the smaller screen.
    W.UserMoveTo(Rect(0, 30, 1366, 768));
    C.Restore(W, *Fresh);
    EXPECT_EQ(Fresh->WindowState(), wsNormal);
    // The width of 980 still fits and is centred at 193; the height of 820 is cut to 738 and
    // starts below the panel at 30.
    EXPECT_EQ(Fresh->BoundsRect(), Bounds(193, 30, 980, 738));
    EXPECT_EQ(W.Bounds, Bounds(193, 30, 980, 738));
    TComponent::Free(Fresh);
  }
}

TEST_F(FormsTest, ARestoredWindowThatFitsAndWhatTheUserDoesAfterwardsStayAsTheyAre) {
  auto& W = Shown();
  Form->SetBounds(470, 130, 980, 820);
  Form->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  Form->Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(W.Bounds, Bounds(470, 130, 980, 820));
  // Moved and then sized partly off the screen by the user, it stays there.
  W.UserMoveTo(Bounds(1500, 700, 980, 820));
  // A move alone and then a change of size, as both come in through the same report and neither
  // may set off the fitting that belongs to a restore.
  W.UserMoveTo(Bounds(1500, 700, 1000, 900));
  EXPECT_EQ(Form->BoundsRect(), Bounds(1500, 700, 1000, 900));
  EXPECT_EQ(W.Bounds, Bounds(1500, 700, 1000, 900));
}

TEST_F(FormsTest, AMaximisedWindowFillsTheWorkAreaOfItsMonitor) {
  // Each entry is a monitor's full rectangle followed by its work area: the first loses 40 rows at
  // the bottom, the second 24 at the top.
  Backend.Monitors = {{Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040)},
                      {Rect(1920, 0, 3286, 768), Rect(1920, 24, 3286, 768)}};
  auto& W = Shown();
  EXPECT_EQ(Form->WorkAreaRect(), Rect(0, 0, 1920, 1040));
  // Spans 3000 to 3381 across, so 286 of its 381 columns lie on the second monitor and the other
  // 95 lie past its right edge, on no monitor.
  W.UserMoveTo(Bounds(3000, 300, 381, 179));
  EXPECT_EQ(Form->WorkAreaRect(), Rect(1920, 24, 3286, 768)) << "the monitor that holds most of it";
  Form->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(Form->BoundsRect(), Rect(1920, 24, 3286, 768));
}

TEST_F(FormsTest, ClosingTheMainFormTerminatesAndAModalOneSetsCancel) {
  auto& W = Shown();
  // The same form is closed twice, first as modal and then not, so the flag alone decides between
  // setting a result and ending the application.
  Form->SetModalState(true);
  W.UserClose();
  EXPECT_EQ(Form->ModalResult(), mrCancel);
  EXPECT_FALSE(App->Terminated());
  Form->SetModalState(false);
  W.UserClose();
  EXPECT_TRUE(App->Terminated());
  // One quit after two closes: the modal one asked for none.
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
  // Inside the label, which covers 50 x 20 from the client area's corner.
  W.Click(5, 5);
  ASSERT_EQ(Backend.MessageBoxes.size(), 1u);
  EXPECT_EQ(Backend.MessageBoxes[0].Text, u"handler failed");
  EXPECT_EQ(Backend.MessageBoxes[0].Caption, u"Torvane v1.1");
  // A second box shows that the handler was reached again, so the first exception did not stop
  // later clicks from being delivered.
  W.Click(5, 5);
  EXPECT_EQ(Backend.MessageBoxes.size(), 2u);
}

TEST_F(FormsTest, TimersTickFromTheLoopUntilDisabled) {
  TThrower Counter;
  auto* Timer = new TTimer(Form);
  Timer->SetInterval(10);
  Timer->SetOnTimer(TNotifyEvent(&Counter, &TThrower::Count));
  // At an interval of 10, a span of 35 holds the ticks at 10, 20 and 30; the next would be due at
  // 40.
  Backend.AdvanceTime(35);
  EXPECT_EQ(Counter.Ticks, 3);
  Timer->SetEnabled(false);
  Backend.AdvanceTime(100);
  EXPECT_EQ(Counter.Ticks, 3);
  EXPECT_EQ(Backend.LiveTimers(), 0);
}

TEST_F(FormsTest, WebViewIsMadeOnTheFirstNavigateWithTheWindowColour) {
  // Set on the form only. The browser is given no colour itself, yet its view must come up with
  // this one.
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
  // The qualified call asks the base class, which must still say visible after the browser's own
  // SetVisible has hidden the view.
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
  // One browser serves both cases and the last Navigate, so each attempt also shows that the
  // failure before it left the control usable.
  auto* Web = new TWebBrowser(Form);
  Web->SetParent(Form);
  Shown();
  Backend.WebEngineFailure = Why;
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.BrowserStarts ? "the default browser starts" : "the default browser fails");
    Backend.OpenedUris.clear();
    Backend.OpenUriSucceeds = C.BrowserStarts;
    // Starts empty in each case, so a Navigate that does not raise fails the comparison below.
    String Message;
    try {
      Web->Navigate(Address);
    } catch (const backend::EWebEngineUnavailable& E) {
      Message = E.Message();
    }
    // The reason carries no full stop of its own; the message adds it. The address appears in the
    // text only when the default browser fails too.
    EXPECT_EQ(Message, u"This window cannot show the page: " + Why + u".\n\n" + C.Ending);
    EXPECT_EQ(Backend.OpenedUris, (std::vector<String>{Address}));
    // No handle may be left from a failed attempt.
    EXPECT_FALSE(Web->HandleAllocated());
  }
  // Once the engine can be had, the next Navigate makes the view after all.
  Backend.WebEngineFailure.clear();
  // Drops the address from the last case, so that the check at the end speaks only of the Navigate
  // that follows.
  Backend.OpenedUris.clear();
  Web->Navigate(Address);
  ASSERT_EQ(Backend.WebViews().size(), 1u);
  // A single load: the addresses asked for while the engine was missing are not kept and loaded
  // later.
  EXPECT_EQ(Backend.WebViews()[0]->Loads, (std::vector<String>{Address}));
  EXPECT_TRUE(Backend.OpenedUris.empty());
}
